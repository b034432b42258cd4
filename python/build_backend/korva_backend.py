"""The build backend: scikit-build-core wherever it is installed (every build from an index),
otherwise setuptools with setup.py, for the offline build from Debian's packages
(`python3 -m build --no-isolation --skip-dependency-check`), which has no scikit-build-core.
"""
import importlib.util

if importlib.util.find_spec("scikit_build_core") is not None:
    from scikit_build_core.build import *  # noqa: F401,F403
else:
    from setuptools.build_meta import *  # noqa: F401,F403
