// Start-up: from the exec of the program to its page's first
// kelmo_app_ready call arriving in the program (its debug line "page
// ready"), beside a bare WebKitGTK window (kelmo-startup-peer) from its exec
// to the message its trivial page sends after its first frame. No WebDriver:
// an automation session changes how the program starts. Both run under one
// Xvfb with a window manager, in fresh folders of their own, taking turns;
// each keeps its best time.
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { startDisplay, stop, waitFor } from "../../tests/e2e/harness.mjs";

// What each program writes at the moment that ends its time.
const OURS_READY = /kelmo-DEBUG: .*page ready/;
const PEER_PAINTED = /^painted$/m;

// Milliseconds from the exec of `program` to the first output that
// matches `moment`; the program is ended then.
async function timeOnce(program, env, moment) {
  const started = performance.now();
  const child = spawn(program, [], { env, detached: true, stdio: ["ignore", "pipe", "pipe"] });
  const proc = { child, name: path.basename(program) };
  let output = "";
  let reached = 0;
  const seen = (chunk) => {
    output = (output + chunk).slice(-8000);
    if (!reached && moment.test(output)) reached = performance.now();
  };
  child.stdout.on("data", seen);
  child.stderr.on("data", seen);
  const ended = new Promise((resolve) => child.once("exit", resolve));
  try {
    await Promise.race([
      waitFor(`${proc.name} to start`, () => reached > 0 || child.exitCode !== null, 60),
      ended,
    ]);
    if (!reached) throw new Error(`${proc.name} ended before it was ready:\n${output}`);
    return reached - started;
  } finally {
    await stop(proc);
  }
}

// A small home like a person's: the usual folders and a few files.
function makeHome(home) {
  for (const folder of ["Desktop", "Documents", "Downloads", "Music", "Pictures", "Videos"])
    fs.mkdirSync(path.join(home, folder), { recursive: true });
  for (let i = 1; i <= 12; i++)
    fs.writeFileSync(path.join(home, `note ${i}.txt`), "k".repeat(i * 40));
}

// Answers [ours, peer] in milliseconds, the best of `rounds` each.
export async function startupFigure({ program, peer, rounds }) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), "kelmo-startup-"));
  const home = path.join(root, "home");
  makeHome(home);
  const env = {
    ...process.env,
    HOME: home,
    XDG_RUNTIME_DIR: root,
    XDG_DATA_HOME: path.join(root, "data"),
    XDG_CACHE_HOME: path.join(root, "cache"),
    XDG_CONFIG_HOME: path.join(root, "config"),
    // The shared sign-in's start-up exchange is not start-up work of the page.
    KELMO_SHARED_SIGNIN: "0",
    G_MESSAGES_DEBUG: "kelmo",
  };
  delete env.USERPROFILE;
  const screen = await startDisplay(env);
  env.DISPLAY = screen.display;
  try {
    const best = [Infinity, Infinity];
    for (let round = 0; round < rounds; round++) {
      best[0] = Math.min(best[0], await timeOnce(program, env, OURS_READY));
      await sleep(200);
      best[1] = Math.min(best[1], await timeOnce(peer, env, PEER_PAINTED));
      await sleep(200);
    }
    return best;
  } finally {
    for (const proc of screen.processes) await stop(proc);
    fs.rmSync(root, { recursive: true, force: true });
  }
}
