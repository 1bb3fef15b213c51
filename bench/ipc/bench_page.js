// The measuring page of the IPC benchmark, run once over the framework's
// page bridge and once over a raw WebKit script-message handler. `call` makes
// one round trip; the results go to `report`.
/* exported measure */
async function measure(call, report) {
  const sequential = 10000;
  const concurrent = 1000;
  const rounds = 1;
  for (let i = 0; i < 200; ++i) await call(); // warm-up
  let best = { sequentialMs: Infinity, concurrentMs: Infinity };
  for (let round = 0; round < rounds; ++round) {
    let start = performance.now();
    for (let i = 0; i < sequential; ++i) await call();
    const sequentialMs = performance.now() - start;
    start = performance.now();
    const calls = [];
    for (let i = 0; i < concurrent; ++i) calls.push(call());
    await Promise.all(calls);
    const concurrentMs = performance.now() - start;
    best = {
      sequentialMs: Math.min(best.sequentialMs, sequentialMs),
      concurrentMs: Math.min(best.concurrentMs, concurrentMs),
    };
  }
  report({ sequential, concurrent, ...best });
}
