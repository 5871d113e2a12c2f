// The browser build's floating-point std::from_chars and std::to_chars (web/shim/charconv, over
// emscripten's C++ library, which has them for integers only) against the desktop's C++
// library: the same program (charconv_check.cpp) built both ways reads and writes the same
// texts and values, line for line.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const root = path.resolve(import.meta.dirname, "../..");
const source = path.join(import.meta.dirname, "charconv_check.cpp");

// Texts a reader meets: the grammar's edges, the types' limits and what falls outside them.
const edges = ["0", "-0", "1", "1.5", ".5", "5.", "1e10", "1E-5", "1e", "1e+", "+1", " 1", "0x10", "inf", "-INF",
               "infinity", "nan", "nan(abc)", "-nan", "1e400", "1e40", "1e-400", "1e-50", "4.9e-324",
               "1.17549435e-38", "123456789012345678901234567890", "0.000", "00012", "1.2.3", "", "-", ".",
               "3.4028235e38", "3.4028236e38", "2.2250738585072011e-308", "0.1", "0.3", "100", "1e21", "123.456",
               "1e-7", "5e-324", "1.7976931348623157e308"];

// And values across the range, written with every digit a double has.
function spread(n) {
  let seed = 12345;
  const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  const out = [];
  for (let i = 0; i < n; i++) {
    const v = (next() - 0.5) * 10 ** Math.floor(next() * 80 - 40);
    out.push(i % 2 ? v.toPrecision(17) : v.toExponential(Math.floor(next() * 16)));
  }
  return out;
}

test("the browser build's floating-point from_chars and to_chars agree with the desktop's library", () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "wavestrike-charconv-"));
  try {
    const native = path.join(dir, "native"), web = path.join(dir, "web.js");
    execFileSync(process.env.CXX || "c++", ["-std=c++20", "-O1", "-o", native, source]);
    execFileSync("em++", ["-std=c++20", "-O1", "-I", path.join(root, "web/shim"), "-sENVIRONMENT=node",
                          "-sWASM_ASYNC_COMPILATION=0", "-o", web, source],
                 { env: { ...process.env, NODE_PATH: "/usr/share/nodejs" }, stdio: ["ignore", "ignore", "inherit"] });
    const args = [...edges, ...spread(400)];
    const desktop = execFileSync(native, args, { encoding: "utf8" }).split("\n");
    const browser = execFileSync(process.execPath, [web, ...args], { encoding: "utf8" }).split("\n");
    assert.equal(desktop.length, args.length * 4 + 1);
    assert.ok(!desktop.some((l) => /otherwise|not refused/.test(l)), "the desktop's own library fails the check");
    assert.deepEqual(browser, desktop);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
