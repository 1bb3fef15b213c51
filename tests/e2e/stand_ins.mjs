// Stand-in programs for the end-to-end suites: small sh scripts in a folder
// that goes first on the program's PATH. Each records the arguments of every
// call before it runs its body: one line per call, ">" and then each
// argument followed by U+001F.
import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const separator = "\x1f";

export class StandIns {
  constructor(folder) {
    this.folder = folder;
    mkdirSync(folder, { recursive: true });
  }

  // A program `name` that records its call, then runs `body` (sh text).
  add(name, body = "") {
    const file = join(this.folder, name);
    writeFileSync(
      file,
      `#!/bin/sh\n{ printf '>'; for a in "$@"; do printf '%s${separator}' "$a"; done; echo; } >> "$0.calls"\n${body}\n`,
    );
    chmodSync(file, 0o755);
    return file;
  }

  // Every recorded call of `name`, each as its list of arguments.
  calls(name) {
    const log = this.#log(name);
    if (!existsSync(log)) return [];
    return readFileSync(log, "utf8")
      .split("\n")
      .filter((line) => line.startsWith(">"))
      .map((line) => line.slice(1).split(separator).slice(0, -1));
  }

  // Where the program `name` writes its calls: beside itself.
  #log(name) {
    return join(this.folder, name + ".calls");
  }
}

// PATH with `folder` first.
export function pathWith(folder) {
  return folder + ":" + process.env.PATH;
}
