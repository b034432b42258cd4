"""The wheel's NumPy requirement, from the NumPy whose headers the module is built against.

Built against NumPy 2's headers (an isolated build), the module runs with
every NumPy from NUMPY_OLDEST on, as it targets that version's API
(src/numpy_api.h); built against NumPy 1.x (Debian's, offline), it runs with
that version or a later 1.x and fails to import under NumPy 2.
"""
NUMPY_OLDEST = "1.23.2"


def numpy_requirement():
    import numpy

    major, minor = (int(part) for part in numpy.__version__.split(".")[:2])
    if major >= 2:
        return f"numpy>={NUMPY_OLDEST}"
    return f"numpy>={major}.{minor},<{major + 1}"


def dynamic_metadata(field, settings=None):
    if field != "dependencies":
        raise ValueError(f"numpy_requirement gives the dependencies, not {field}")
    if settings:
        raise ValueError(f"numpy_requirement takes no settings, not {sorted(settings)}")
    return [numpy_requirement()]
