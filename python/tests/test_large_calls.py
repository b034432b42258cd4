"""Large array calls: Ctrl+C stops them within seconds, leaving no thread behind; a call that cannot fit in
memory is refused before anything is allocated, saying what to do."""
import os
import signal
import subprocess
import sys
import textwrap
import time

import pytest

import korva

# Ctrl+C must end a call this soon (a bound for responsiveness, far above the tenth of a second a chunk takes).
INTERRUPT_BOUND_SECONDS = 5.0

# A child that sizes the call from this machine's pace, so that left alone it would run for a minute, says
# "calling", and reports how it ended. The output arrays are allocated but their pages are touched only as
# the call computes them, so the sizes below cost little memory before the interrupt.
CHILD = textwrap.dedent(r"""
    import json, os, sys, time
    import numpy as np
    import korva

    case = sys.argv[1]
    grid = lambda n: np.linspace(200.0, 600.0, n)
    # Enthalpies and entropies of liquid, vapour and supercritical states at 1000 kPa, repeated.
    h, s = korva.H_TP(grid(1000), 1000.0, 7), korva.S_TP(grid(1000), 1000.0, 7)
    hs = lambda n: (np.resize(h, n), np.resize(s, n))
    cases = {  # threads, bytes an element, the inputs for n elements, the call
        "ufunc": (2, 24, lambda n: (grid(n),), lambda h: korva.TofPH(1000.0, h, 7)),
        "ufunc through a cast": (2, 24, lambda n: (grid(n).astype(np.float32),), lambda h: korva.TofPH(1000.0, h, 7)),
        # NumPy calls the loop once for each row of three elements.
        "ufunc over strided rows": (2, 24, lambda n: (np.full((n // 3 + 1, 4), 300.0)[:, :3],),
                                    lambda h: korva.TofPH(1000.0, h, 7)),
        "state": (2, 90, hs, lambda h, s: korva.state(7, H=h, S=s, properties=["T"])),
        "saturation": (1, 460, lambda n: (np.linspace(170.0, 440.0, n),), lambda t: korva.saturation(7, T=t)),
        "DerivativeOf": (2, 32, hs, lambda h, s: korva.DerivativeOf("HS", h, s, "DPH", 7)),
    }
    threads, bytes_each, inputs, call = cases[case]
    korva.set_threads(threads)
    sample = inputs(400)
    started = time.monotonic()
    call(*sample)
    pace = 400 / (time.monotonic() - started)
    # At most 1.5 GB, and half what this machine has free, so that korva's own memory bound lets it through.
    budget = min(1_500_000_000, (korva._properties._memory_available() or 1_500_000_000) // 2)
    n = min(int(pace * 60), budget // bytes_each)
    arguments = inputs(n)
    tasks = len(os.listdir("/proc/self/task"))
    print(json.dumps({"expected_seconds": n / pace}), flush=True)
    try:
        call(*arguments)
        print(json.dumps({"ended": "finished"}), flush=True)
    except KeyboardInterrupt:
        print(json.dumps({"ended": "KeyboardInterrupt", "tasks": [tasks, len(os.listdir("/proc/self/task"))]}),
              flush=True)
""")


@pytest.mark.skipif(not os.path.isdir("/proc/self/task"), reason="counts the process's threads in /proc")
@pytest.mark.parametrize("case", ["ufunc", "ufunc through a cast", "ufunc over strided rows", "state", "saturation",
                                  "DerivativeOf"])
def test_ctrl_c_stops_a_long_call_within_seconds_and_leaves_no_thread(case):
    import json

    child = subprocess.Popen([sys.executable, "-c", CHILD, case], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             text=True)
    try:
        expected = json.loads(child.stdout.readline())["expected_seconds"]
        if expected < 3 * INTERRUPT_BOUND_SECONDS:
            pytest.skip(f"this machine runs the largest {case} call the test allows in {expected:.0f} s, too soon "
                        f"to tell an interrupt from the call's end")
        time.sleep(1.0)
        child.send_signal(signal.SIGINT)
        signalled = time.monotonic()
        try:
            out, err = child.communicate(timeout=INTERRUPT_BOUND_SECONDS)
        except subprocess.TimeoutExpired:
            pytest.fail(f"{case}: still running {INTERRUPT_BOUND_SECONDS} s after Ctrl+C (the call alone takes about "
                        f"{expected:.0f} s)")
        took = time.monotonic() - signalled
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
    report = json.loads(out.splitlines()[-1]) if out.strip() else {}
    assert report.get("ended") == "KeyboardInterrupt", (out, err)
    assert took < INTERRUPT_BOUND_SECONDS
    before, after = report["tasks"]
    assert after == before, f"{case}: {after - before} threads left running after Ctrl+C"


MEMORY_CHILD = textwrap.dedent(r"""
    import resource, sys
    import numpy as np
    import korva

    # An address space of what the process holds now and 600 MB more.
    with open("/proc/self/status") as status:
        used = next(int(line.split()[1]) * 1024 for line in status if line.startswith("VmSize:"))
    resource.setrlimit(resource.RLIMIT_AS, (used + 600 * 2**20, resource.RLIM_INFINITY))
    for call in (lambda: korva.state(7, T=np.full(10**7, 300.0), P=1000.0),
                 lambda: korva.saturation(7, T=np.full(10**7, 300.0))):
        try:
            call()
            print("answered")
        except MemoryError as e:
            print("MemoryError:", e)
    # What fits is still answered.
    print("fits:", repr(float(korva.state(7, T=np.full(10**5, 300.0), P=1000.0, properties=["H"])["H"][0])))
""")


@pytest.mark.skipif(not os.path.exists("/proc/self/status"), reason="reads the address space's size from /proc")
def test_a_call_too_large_for_memory_is_refused_saying_what_to_do():
    done = subprocess.run([sys.executable, "-c", MEMORY_CHILD], capture_output=True, text=True, timeout=120)
    lines = done.stdout.splitlines()
    assert done.returncode == 0 and len(lines) == 3, (done.stdout, done.stderr)
    state, saturation, fits = lines
    # The size the call needs, that it is more than the process can use, and what to do instead.
    assert state.startswith("MemoryError: state(): 10,000,000 states need about "), state
    # At least the values themselves, a float64 for each property of each state.
    assert float(state.split("need about ")[1].split(" GB")[0]) >= 10**7 * 8 * len(korva.properties()) / 1e9
    assert "properties=" in state and "in parts" in state, state
    assert saturation.startswith("MemoryError: saturation(): 10,000,000 rows need about"), saturation
    assert fits == f"fits: {float(korva.H_TP(300.0, 1000.0, 7))!r}"
