// The project's JavaScript: ESLint's recommended rules, each file with the
// globals of where it runs. The layout of the code is prettier's
// (.prettierrc.json); `npm run lint` checks both, `npm run format` fixes.
import js from "@eslint/js";
import globals from "globals";

export default [
  { ignores: ["build*/**", "node_modules/**"] },
  js.configs.recommended,
  // A caught error left unused is a failure deliberately ignored.
  { rules: { "no-unused-vars": ["error", { caughtErrors: "none" }] } },
  {
    // Node: the tests, the benchmarks and the build's tools.
    files: ["**/*.js", "**/*.mjs"],
    languageOptions: { sourceType: "commonjs", globals: globals.node },
  },
  { files: ["**/*.mjs"], languageOptions: { sourceType: "module" } },
  {
    // The page's modules run in the page, joined into one script, and in
    // the page tests under node.
    files: ["web/app/**/*.js"],
    languageOptions: { globals: { ...globals.browser, ...globals.commonjs } },
  },
  {
    // Scripts the webviews run as they stand.
    files: [
      "web/assets/*.js",
      "web/bridge/*.js",
      "framework/gtk/bridge.js",
      "framework/page/page_api.js",
      "bench/ipc/bench_page.js",
      "bench/soak/page_load.js",
    ],
    languageOptions: { sourceType: "script", globals: globals.browser },
  },
];
