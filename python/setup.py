"""The offline build of the extension korva._korva, with Debian's setuptools and NumPy.

Builds from an index go through scikit-build-core (pyproject.toml); this is
the build when it is not installed (build_backend/korva_backend.py): Debian's
python3 with --no-isolation, against Debian's NumPy 1.x. The add-ins' bits
depend on their compiler flags, which the repository's CMakeLists.txt sets;
build_ext here builds the CMake target korva_python in a tree of its own
(build/python-wheel-* in the repository, one for each set of Python and NumPy
headers, kept between builds) instead of compiling with setuptools' flags.
Metadata is in pyproject.toml. This route builds wheels from a checkout only;
the sdist comes from scikit-build-core (scripts/build-python.sh).
"""
import hashlib
import importlib.util
import os
import pathlib
import shutil
import subprocess
import sys
import sysconfig

from setuptools import Extension, setup
from setuptools.command.build import build
from setuptools.command.build_ext import build_ext
from setuptools.command.sdist import sdist
from setuptools.errors import ExecError, PlatformError, SetupError

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent
sys.path.insert(0, str(HERE / "build_backend"))
from numpy_requirement import numpy_requirement  # noqa: E402

# Options of the wheel's tree: only the module, its flags as the root
# CMakeLists.txt sets them for every target. Empty CMAKE_CXX_FLAGS keeps
# CXXFLAGS from the environment out of the extension.
CMAKE_OPTIONS = [
    "-DCMAKE_BUILD_TYPE=Release",
    "-DCMAKE_CXX_FLAGS=",
    "-DCMAKE_MODULE_LINKER_FLAGS=",
    "-DKORVA_PYTHON=ON",
    "-DKORVA_TESTS=OFF",
    "-DKORVA_BENCH=OFF",
    "-DKORVA_CALC=OFF",
    "-DKORVA_SANITIZE=OFF",
    "-DKORVA_THREAD_SANITIZE=OFF",
    "-DKORVA_FUZZ=OFF",
]


def last_commit_time():
    try:
        return subprocess.run(["git", "-C", str(ROOT), "log", "-1", "--format=%ct"],
                              capture_output=True, text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return ""


# The wheel's entries are dated SOURCE_DATE_EPOCH; from a checkout, that is the
# last commit's time (as scripts/build.sh sets it), so one commit gives one wheel.
if not os.environ.get("SOURCE_DATE_EPOCH") and (epoch := last_commit_time()):
    os.environ["SOURCE_DATE_EPOCH"] = epoch
# The wheel keeps each file's mode; make it the same for every builder.
os.umask(0o022)


def cmake_tree():
    """The wheel's CMake tree for this interpreter's headers and NumPy's. Virtual environments of one
    interpreter share it; another interpreter of the same version gets its own, as CMake keeps the
    Python headers it found first."""
    import numpy

    headers = f"{sysconfig.get_paths()['include']}\n{numpy.get_include()}"
    digest = hashlib.sha256(headers.encode()).hexdigest()[:8]
    return ROOT / "build" / f"python-wheel-{sysconfig.get_config_var('SOABI')}-{digest}"


def run(command, what, tree):
    print("korva: " + " ".join(command), flush=True)
    try:
        subprocess.run(command, check=True)
    except OSError as error:
        raise PlatformError(f"cannot run {command[0]} ({error}); install cmake and ninja-build "
                            "(scripts/setup.sh)") from error
    except subprocess.CalledProcessError as error:
        raise ExecError(f"{what} failed (exit {error.returncode}); see CMake's output above. "
                        f"Removing {tree} makes the next build start afresh.") from error


class CMakeBuildExt(build_ext):
    """Builds korva_python in the wheel's CMake tree and copies it where setuptools packs it."""

    def build_extension(self, ext):
        if not (ROOT / "CMakeLists.txt").is_file() or not (HERE / "src" / "module.cpp").is_file():
            raise SetupError(f"the C++ sources are not in {ROOT}: the offline build (setuptools) builds only "
                             "from a checkout of the repository; install scikit-build-core to build from the sdist")
        if importlib.util.find_spec("numpy") is None:
            raise PlatformError(f"{sys.executable} cannot import numpy, whose headers the module is built against; "
                                "build with Debian's /usr/bin/python3 and python3-numpy, or from a venv made with "
                                "--system-site-packages")
        if shutil.which("cmake") is None:
            raise PlatformError("cmake is not on PATH; install cmake and ninja-build (scripts/setup.sh)")
        tree = cmake_tree()
        configure = ["cmake", "-S", str(ROOT), "-B", str(tree)]
        cache = tree / "CMakeCache.txt"
        if cache.is_file() and f"CMAKE_HOME_DIRECTORY:INTERNAL={ROOT}\n" not in cache.read_text():
            print(f"korva: {tree} was configured for another checkout; starting it afresh", flush=True)
            shutil.rmtree(tree)
        if not cache.is_file() and shutil.which("ninja"):
            configure += ["-G", "Ninja"]
        # The interpreter running this build, whose headers and NumPy the module is built against.
        configure += CMAKE_OPTIONS + [f"-DKORVA_PYTHON_EXECUTABLE={sys.executable}"]
        print(f"korva: building the extension with the project's CMake in {tree}", flush=True)
        run(configure, "configuring the CMake tree", tree)
        jobs = self.parallel or os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or os.cpu_count() or 1
        run(["cmake", "--build", str(tree), "--target", "korva_python", "-j", str(jobs)], "building korva_python", tree)

        built = tree / "python" / "korva" / ("_korva" + sysconfig.get_config_var("EXT_SUFFIX"))
        if not built.is_file():
            raise ExecError(f"CMake built no {built.name} in {built.parent}: it found another Python than "
                            f"{sys.executable}. Remove {tree} and build again.")
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)
        target.chmod(0o755)


class FreshBuild(build):
    """Copies the package afresh, so that no file left from an earlier build goes into the wheel."""

    def run(self):
        package = pathlib.Path(self.build_lib) / "korva"
        if package.is_dir():
            shutil.rmtree(package)
        super().run()
        for path in package.rglob("*") if package.is_dir() else ():
            if path.is_file() and not path.is_symlink():
                path.chmod(0o755 if path.suffix == ".so" else 0o644)


class NoSdist(sdist):
    def run(self):
        raise SetupError("the sdist is scikit-build-core's, which holds the C++ core it needs: "
                         "bash scripts/build-python.sh makes it in dist/")


setup(
    # Here rather than in pyproject.toml, where setuptools 66 calls these settings beta.
    version=(HERE / "VERSION").read_text().splitlines()[0].strip(),
    install_requires=[numpy_requirement()],
    packages=["korva"],
    # The types: the marker that the package has them, and the extension's stub.
    package_data={"korva": ["py.typed", "_korva.pyi"]},
    ext_modules=[Extension("korva._korva", sources=[])],
    cmdclass={"build": FreshBuild, "build_ext": CMakeBuildExt, "sdist": NoSdist},
)
