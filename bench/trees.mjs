// The trees the benchmark scripts work on, each built once: a marker says a
// build finished, so later runs reuse it.
import fs from "node:fs";
import path from "node:path";

// Builds `folder` once; a marker says the build finished.
export function prepared(folder, build) {
  if (!fs.existsSync(path.join(folder, ".complete"))) {
    fs.rmSync(folder, { recursive: true, force: true });
    fs.mkdirSync(folder, { recursive: true });
    build(folder);
    fs.writeFileSync(path.join(folder, ".complete"), "");
  }
  return folder;
}

// Folders of 36 files and 4 folders each, down to `entries` entries;
// `file(made, i)` gives the ending of each file's name and its content.
export function tree(root, entries, file) {
  const pending = [root];
  let made = 1;
  for (let next = 0; next < pending.length && made < entries; next++) {
    for (let i = 0; i < 36 && made < entries; i++, made++) {
      const { ending, content } = file(made, i);
      fs.writeFileSync(path.join(pending[next], `item-${made}${ending}`), content);
    }
    for (let i = 0; i < 4 && made < entries; i++, made++) {
      pending.push(path.join(pending[next], `Folder ${made}`));
      fs.mkdirSync(pending.at(-1));
    }
  }
}
