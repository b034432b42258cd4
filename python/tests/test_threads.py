"""The answer is the same whatever the thread count; the count is set by set_threads or KORVA_THREADS."""
import os
import subprocess
import sys

import numpy as np
import pytest

import korva
from conftest import bits


@pytest.fixture
def restore_threads():
    previous = korva.get_threads()
    yield
    korva.set_threads(previous)


@pytest.mark.parametrize(
    "name, states",
    [
        # Lengths around the split thresholds and far beyond, in mixed phases, as strided views.
        ("HofTP", (np.linspace(150.0, 700.0, 40001)[::2], np.geomspace(1.0, 5000.0, 20001))),
        ("Psat", (np.linspace(100.0, 500.0, 2047),)),
        ("Psat", (np.linspace(100.0, 500.0, 2049),)),
        ("ZofTV", (np.linspace(200.0, 600.0, 50000), np.geomspace(1e-4, 10.0, 50000))),
        ("TofPH", (np.geomspace(10.0, 3000.0, 4100), np.linspace(100.0, 500.0, 4100))),
    ],
    ids=["HofTP-20001", "Psat-2047", "Psat-2049", "ZofTV-50000", "TofPH-4100"],
)
def test_every_thread_count_gives_the_same_bits(restore_threads, name, states):
    ufunc = getattr(korva, name)
    codes = np.resize(np.arange(-1, 9, dtype=np.int32), states[0].shape)
    korva.set_threads(1)
    single = bits(ufunc(*states, codes))
    for threads in [2, 3, 8]:
        korva.set_threads(threads)
        assert np.array_equal(bits(ufunc(*states, codes)), single), f"{name} with {threads} threads"


def test_set_threads_takes_a_count_or_none(restore_threads):
    korva.set_threads(3)
    assert korva.get_threads() == 3
    korva.set_threads(None)
    assert korva.get_threads() == len(os.sched_getaffinity(0))


@pytest.mark.parametrize("count, error", [(0, ValueError), (-2, ValueError), (1025, ValueError), (2**80, ValueError),
                                          (2.0, TypeError), ("4", TypeError), (True, TypeError)])
def test_set_threads_refuses_what_is_not_a_count(restore_threads, count, error):
    before = korva.get_threads()
    with pytest.raises(error, match="thread count"):
        korva.set_threads(count)
    assert korva.get_threads() == before


@pytest.mark.parametrize("value, expected, warns", [("1", 1, False), (" 3 ", 3, False), ("", None, False),
                                                    ("0", None, True), ("four", None, True)])
def test_korva_threads_environment_variable(value, expected, warns):
    script = "import korva, os; print(korva.get_threads(), len(os.sched_getaffinity(0)))"
    run = subprocess.run([sys.executable, "-W", "always", "-c", script], env={**os.environ, "KORVA_THREADS": value},
                         capture_output=True, text=True, check=True)
    threads, cores = map(int, run.stdout.split())
    assert threads == (cores if expected is None else expected)
    assert ("KORVA_THREADS" in run.stderr) == warns, run.stderr
