"""A sweep as Dask arrays on a cluster of worker processes gets the bits of the direct NumPy call.

10**6 states of HofTP, and TofPH back from their enthalpies on the first
10**5 (a TofPH costs about 0.1 ms, so 10**6 of them take minutes on two
cores; KORVA_DASK_TOFPH_STATES=1000000 runs them all).
"""
import os
import time

import dask
import dask.array as da
import numpy as np
import pytest
from distributed import Client, LocalCluster, wait

import korva
from conftest import bits

STATES = 10**6
TOFPH_STATES = int(os.environ.get("KORVA_DASK_TOFPH_STATES", 10**5))
WORKERS = 3


@pytest.fixture(scope="module")
def client():
    # Each worker a process of one thread, and one korva thread in it: the
    # workers share the machine's cores between them.
    os.environ["KORVA_THREADS"] = "1"
    try:
        with LocalCluster(n_workers=WORKERS, threads_per_worker=1, processes=True, dashboard_address=None,
                          silence_logs=40) as cluster, Client(cluster) as c:
            yield c
    finally:
        del os.environ["KORVA_THREADS"]


def sweep_states():
    rng = np.random.default_rng(583)
    # Liquid, vapour and supercritical states in K and kPa, with their two-phase band.
    T = rng.uniform(180.0, 700.0, STATES)
    P = np.exp(rng.uniform(np.log(1.0), np.log(6000.0), STATES))
    return T, P


def test_sweep_on_worker_processes_matches_the_direct_call(client):
    T, P = sweep_states()
    started = time.perf_counter()
    t = da.from_array(T, chunks=50_000)
    p = da.from_array(P, chunks=50_000)
    h = korva.HofTP(t, p, korva.K_KPA_KJ)
    back = korva.TofPH(p[:TOFPH_STATES], h[:TOFPH_STATES], korva.K_KPA_KJ)
    assert isinstance(h, da.Array) and isinstance(back, da.Array)

    h, back = client.persist([h, back])
    wait([h, back])
    holders = {worker for key_holders in client.who_has([h, back]).values() for worker in key_holders}
    assert len(holders) >= 2, f"the sweep ran on {len(holders)} worker(s) only"
    assert set(client.run(korva.get_threads).values()) == {1}
    h_cluster, back_cluster = dask.compute(h, back)
    elapsed = time.perf_counter() - started

    h_direct = korva.HofTP(T, P, korva.K_KPA_KJ)
    back_direct = korva.TofPH(P[:TOFPH_STATES], h_direct[:TOFPH_STATES], korva.K_KPA_KJ)
    assert np.array_equal(bits(h_cluster), bits(h_direct))
    assert np.array_equal(bits(back_cluster), bits(back_direct))
    print(f"\n{STATES} HofTP and {TOFPH_STATES} TofPH states on {WORKERS} worker processes: {elapsed:.1f} s")
