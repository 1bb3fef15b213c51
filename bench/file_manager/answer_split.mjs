// Where the time of one big page call goes, seen from the page: from the
// call to the reply's text arriving in the page (native work, the answer's
// text, the transfer between the processes and worlds), then reading it
// (JSON.parse alone, timed again on the same text) and turning its tables
// into records (the rest). Best of the rounds, each part on its own.
//
//   node bench/file_manager/answer_split.mjs PROGRAM CMD ARGS_JSON [ROUNDS]
// SPLIT_EACH=1 prints every round's parts too.
import os from "node:os";
import path from "node:path";
import { launch } from "../../tests/e2e/harness.mjs";

const [program, cmd, argsText, roundsText] = process.argv.slice(2);
if (!program || !cmd) {
  console.error("usage: answer_split.mjs PROGRAM CMD ARGS_JSON [ROUNDS]");
  process.exit(2);
}

const SPLIT_CALL = `
const [cmd, args, done] = arguments;
let arrived = 0, text = "";
// Capture on the window runs before the page API's own listener.
const seen = (event) => { arrived = performance.now(); text = event.detail; };
window.addEventListener("__shell:reply", seen, true);
const start = performance.now();
window.__SHELL__.core.invoke(cmd, args).then(() => {
  const end = performance.now();
  window.removeEventListener("__shell:reply", seen, true);
  const before = performance.now();
  JSON.parse(text);
  const parse = performance.now() - before;
  done({ total: end - start, arrive: arrived - start, parse, decode: end - arrived - parse,
         chars: text.length });
}, (err) => done({ error: String(err) }));`;

async function main() {
  const home = path.join(os.tmpdir(), "kelmo-split-home");
  const { driver, close } = await launch({
    binary: path.resolve(program),
    env: { HOME: home, KELMO_SHARED_SIGNIN: "0", USERPROFILE: null },
  });
  try {
    await driver.manage().setTimeouts({ script: 600000 });
    await driver.wait(
      async () => driver.executeScript("return !!document.querySelector('#status span')"),
      30000,
    );
    const best = {};
    for (let round = 0; round < Number(roundsText || 7); round++) {
      const split = await driver.executeAsyncScript(SPLIT_CALL, cmd, JSON.parse(argsText || "{}"));
      if (split.error) throw new Error(split.error);
      if (process.env.SPLIT_EACH) console.log(JSON.stringify(split));
      for (const [part, ms] of Object.entries(split)) best[part] = Math.min(best[part] ?? ms, ms);
    }
    for (const [part, ms] of Object.entries(best))
      console.log(`${part.padEnd(8)} ${part === "chars" ? ms : ms.toFixed(1) + " ms"}`);
  } finally {
    await close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
