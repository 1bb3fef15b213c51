// The real pointer on a program's window under the harness's display:
// xdotool moves and presses it through XTest, so WebKit gets the same X
// events a person's mouse makes. Points are given in the page's own
// coordinates; the offset to the screen is taken from where a first real
// move lands in the page.
import { execFileSync } from "node:child_process";
import { waitFor } from "./harness.mjs";

export async function realPointer(session) {
  const { driver } = session;
  const xdotool = (...args) =>
    execFileSync("xdotool", args.map(String), {
      env: { ...process.env, DISPLAY: session.env.DISPLAY },
      timeout: 15000,
    }).toString();
  const rect = await driver.manage().window().getRect();
  const [sx, sy] = [rect.x + rect.width / 2, rect.y + rect.height / 2].map(Math.round);
  await driver.executeScript(`window.__kelmoPointer = null;
    addEventListener('mousemove', (e) => { window.__kelmoPointer = [e.clientX, e.clientY]; });`);
  let seen = null;
  await waitFor("the pointer in the page", async () => {
    xdotool("mousemove", sx - 3, sy - 3, "sleep", 0.05, "mousemove", sx, sy, "sleep", 0.1);
    seen = await driver.executeScript("return window.__kelmoPointer");
    return seen !== null;
  });
  const [ox, oy] = [sx - seen[0], sy - seen[1]];
  const to = (x, y) => ["mousemove", Math.round(ox + x), Math.round(oy + y), "sleep", 0.1];
  return {
    // Moves to (x, y) of the page and clicks `button` (X numbering: 1 left,
    // 8 back, 9 forward).
    click: (x, y, button = 1) => xdotool(...to(x, y), "click", button, "sleep", 0.1),
    // Clicks `button` wherever the pointer is.
    clickHere: (button) => xdotool("click", button, "sleep", 0.1),
  };
}
