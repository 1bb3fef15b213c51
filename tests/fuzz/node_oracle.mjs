// Node's own parsers as the fuzzers' oracle, one line each way on stdin and
// stdout. Every text travels as the hex of its UTF-8 bytes.
//   "url H"          new URL(text)           -> the URL's parts, or {"ok":false}
//   "resolve H B"    new URL(text, base)     -> the same
//   "literal H"      a script string literal, evaluated in strict code
//                                             -> {"ok":true,"value":hex} or the error
//   "params H NAME"  new URL(text), then every value of the query parameter NAME
//                                             -> {"ok":true,"values":[hex...],"url":parts}
import { createInterface } from "node:readline";
import vm from "node:vm";

const fromHex = (hex) => Buffer.from(hex, "hex").toString("utf8");
const toHex = (text) => Buffer.from(text, "utf8").toString("hex");
const context = vm.createContext({});

function parts(url) {
  return {
    ok: true,
    protocol: url.protocol,
    username: url.username,
    password: url.password,
    hostname: url.hostname,
    port: url.port,
    pathname: url.pathname,
    search: url.search,
    hash: url.hash,
    origin: url.origin,
    href: url.href,
  };
}

function parse(text, base) {
  try {
    return parts(base === undefined ? new URL(text) : new URL(text, base));
  } catch (_) {
    return { ok: false };
  }
}

function evaluate(literal) {
  try {
    // No time limit of node's: its watchdog costs milliseconds a call. A
    // string literal cannot loop; one that escaped into code fails the
    // comparison, or the fuzzer's own time limit if it loops.
    const value = new vm.Script('"use strict";\n' + literal).runInContext(context);
    if (typeof value !== "string") return { ok: false, error: "not a string: " + typeof value };
    return { ok: true, value: toHex(value) };
  } catch (error) {
    return { ok: false, error: String(error) };
  }
}

function params(text, name) {
  const url = parse(text);
  if (!url.ok) return url;
  return { ok: true, url, values: new URL(text).searchParams.getAll(name).map(toHex) };
}

const lines = createInterface({ input: process.stdin });
lines.on("line", (line) => {
  const [kind, ...args] = line.split(" ");
  let answer;
  if (kind === "url") answer = parse(fromHex(args[0] ?? ""));
  else if (kind === "resolve") answer = parse(fromHex(args[0] ?? ""), fromHex(args[1] ?? ""));
  else if (kind === "literal") answer = evaluate(fromHex(args[0] ?? ""));
  else if (kind === "params") answer = params(fromHex(args[0] ?? ""), fromHex(args[1] ?? ""));
  else answer = { ok: false, error: "unknown question " + kind };
  process.stdout.write(JSON.stringify(answer) + "\n");
});
