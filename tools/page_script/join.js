// Joins the page script's modules (the CommonJS files of one folder) into
// the one classic script the page loads: each module becomes a function of
// a table, run once on its first require, and the entry module is required
// last. Modules are taken in name order, so the joined text depends on
// their contents alone, and with it the script hash the packer computes.
//
//   node tools/page_script/join.js OUTPUT FOLDER ENTRY
"use strict";

const fs = require("node:fs");
const path = require("node:path");

function joinPageScript(folder, entry) {
  const names = fs
    .readdirSync(folder)
    .filter((name) => name.endsWith(".js"))
    .sort();
  if (!names.includes(entry)) throw new Error(`${folder} holds no ${entry}`);
  const modules = names.map((name) => {
    const source = fs.readFileSync(path.join(folder, name), "utf8");
    return `${JSON.stringify(name)}: function (module, exports, require) {\n${source}},\n`;
  });
  return `// The File Manager page script, joined at build time from its modules.
'use strict';
(() => {
const modules = {
${modules.join("")}};
const loaded = {};
const require = (name) => {
  const key = name.replace(/^\\.\\//, '');
  if (!(key in modules)) throw new Error('no module ' + name);
  if (!loaded[key]) {
    loaded[key] = { exports: {} };
    modules[key](loaded[key], loaded[key].exports, require);
  }
  return loaded[key].exports;
};
require(${JSON.stringify(entry)});
})();
`;
}

if (require.main === module) {
  const [output, folder, entry] = process.argv.slice(2);
  fs.writeFileSync(output, joinPageScript(folder, entry));
}

module.exports = { joinPageScript };
