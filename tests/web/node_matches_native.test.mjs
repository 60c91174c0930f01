// The node build of the game must answer every command exactly as the native binary does: same
// stdout, same stderr, same exit status, byte for byte.
//   NATIVE=path/to/tavrinel NODE_BUILD=path/to/tavrinel.js node --test tests/web/
import { after, test } from "node:test";
import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const content = path.resolve(here, "../../content");
const native = process.env.NATIVE;
const nodeBuild = process.env.NODE_BUILD;

// Both programs are called by one path (the node build names itself without ".js"), so messages that
// quote the program's name agree too.
const stage = fs.mkdtempSync(path.join(os.tmpdir(), "tavrinel-node-"));
after(() => fs.rmSync(stage, { recursive: true, force: true }));
const program = path.join(stage, "tavrinel");
if (native && nodeBuild) {
  fs.symlinkSync(path.resolve(native), program);
  fs.symlinkSync(path.resolve(nodeBuild), program + ".js");
}

// Content folders broken in the ways an author breaks them; each is a copy of the shipped content.
function brokenContent(name, file, edit) {
  const dir = path.join(stage, name);
  fs.cpSync(content, dir, { recursive: true });
  const target = path.join(dir, file);
  fs.writeFileSync(target, edit(fs.readFileSync(target, "utf8")));
  return dir;
}
const broken = native && nodeBuild ? {
  syntax: brokenContent("syntax", "Tier 2/Squire.json", (text) => text.replace("{", "{{")),
  field: brokenContent("field", "Tier 1/Archer.json", (text) => text.replace('"health"', '"heatlh"')),
  kind: brokenContent("kind", "Boosters/Bomb.json", (text) => text.replace('"asset": "BoosterTemplate"', '"asset": "Booster"')),
  reference: brokenContent("reference", "Tier 5/Lich.json", (text) => text.replace('"Zombie"', '"Zombi"')),
  enumeration: brokenContent("enumeration", "Tier 1/Apprentice.json", (text) => text.replace('"EndTurn"', '"EndOfTurn"')),
} : {};

const cases = [
  // battles over several seeds and teams
  ["battle", "--seed", "3", "--turn", "3", "--max-tier", "2", "--team", "Squire,Archer:5@Sword,,Cleric"],
  ["battle", "--seed", "1", "--team", "Squire,Squire,Squire"],
  ["battle", "--seed", "11", "--turn", "6", "--max-tier", "4", "--coins", "7", "--team", "Knight,Warlock:2,Mimic,Barmaid@Shield,Alchemist"],
  ["battle", "--seed", "42", "--turn", "9", "--max-tier", "4", "--team", "Berserker:5@DragonTooth,HungryOgre,,Bard,Hexer"],
  ["battle", "--seed", "5", "--team", "Cleric", "--max-turns", "2"],
  // shop action lines
  ["shop", "--seed", "3", "--turn", "1", "--actions", "buy 0 0; roll; freeze 1; feed 0 0; buy 1 1; move 1 0; sell 0; battle"],
  ["shop", "--seed", "9", "--turn", "4", "--lost", "--actions", "buy 0 0; buy 1 1; freezeb 0; roll; wait 1; move 0 1; battle"],
  ["shop", "--seed", "2", "--actions", "sell 3; buy 9 0; battle"],
  // whole runs by the bots
  ["--headless", "--seed", "7"],
  ["--headless", "--seed", "5", "--bot", "random", "--runs", "3"],
  ["--headless", "--seed", "12", "--runs", "2", "--max-turns", "6"],
  // bad ids, malformed lines and options
  ["battle", "--team", "Nope"],
  ["battle", "--team", "Squire:x"],
  ["battle", "--team", "Squire@Nothing"],
  ["shop", "--actions", "dance 1"],
  ["--bot", "clever", "--headless"],
  ["--help"],
  ["battle", "--help"],
  // broken content
  ...Object.entries(broken).map(([, dir]) => ["--content", dir, "battle", "--team", "Squire"]),
  ["--content", path.join(stage, "missing"), "--headless"],
];

for (const args of cases) {
  test(args.join(" ").replaceAll(stage, "<tmp>"), { skip: !(native && nodeBuild) && "NATIVE and NODE_BUILD not set" }, () => {
    const run = (command, extra) => spawnSync(command, [...extra, ...args], { encoding: "buffer", cwd: stage, maxBuffer: 64 << 20 });
    const want = run(program, []);
    const got = run(process.execPath, [program + ".js"]);
    assert.equal(got.status, want.status, `exit status (stderr: ${got.stderr})`);
    assert.equal(got.stderr.toString(), want.stderr.toString(), "stderr");
    assert.ok(got.stdout.equals(want.stdout), `stdout differs:\n${diffHead(got.stdout, want.stdout)}`);
  });
}

function diffHead(got, want) {
  const a = got.toString().split("\n"), b = want.toString().split("\n");
  const i = a.findIndex((line, k) => line !== b[k]);
  return `line ${i + 1}\n  node:   ${a[i]}\n  native: ${b[i]}`;
}

// Each write out of the wasm is a call into node and a system call of its own, so a long run's
// output must reach a pipe in blocks at least as large as the native C library's (4 KB), not a
// kilobyte or a line at a time. The count goes to a file: the program has closed its standard
// streams by the time node exits.
test("standard output to a pipe is written in large blocks", { skip: !nodeBuild && "NODE_BUILD not set" }, () => {
  const counter = path.join(stage, "count-writes.cjs"), counted = path.join(stage, "writes.json");
  fs.writeFileSync(counter, `const fs = require("fs");
const write = fs.writeSync;
let writes = 0, bytes = 0;
fs.writeSync = function (fd, buffer, offset, length) {
  if (fd === 1) { ++writes; bytes += length; }
  return write.apply(this, arguments);
};
process.on("exit", () => fs.writeFileSync(${JSON.stringify(counted)}, JSON.stringify({ writes, bytes })));
`);
  const run = spawnSync(process.execPath, ["--require", counter, path.resolve(nodeBuild), "--headless", "--seed", "7", "--runs", "50"],
                        { encoding: "utf8", cwd: stage, maxBuffer: 64 << 20 });
  assert.equal(run.status, 0, run.stderr);
  const { writes, bytes } = JSON.parse(fs.readFileSync(counted, "utf8"));
  assert.equal(bytes, Buffer.byteLength(run.stdout), "every byte written went through the counted call");
  assert.ok(bytes / writes >= 4096, `${writes} writes for ${bytes} bytes`);
});

// Node opens a pipe it is asked about as a stream, and that makes the pipe non-blocking: writes to
// it were refused while the reader lagged, and some 900 KB of 1000 runs' 2 MB were lost. Here the
// reader waits until the program has ended, or at most two seconds, before it reads on: a program
// that can end before its 800 KB have been read has lost some (the pipe holds far less), and one
// that waits for the reader must still give the whole output.
test("a reader that lags behind still gets the whole output", { skip: !(native && nodeBuild) && "NATIVE and NODE_BUILD not set" },
     async () => {
  const args = ["--headless", "--seed", "7", "--runs", "400"];
  const want = spawnSync(program, args, { cwd: stage, maxBuffer: 64 << 20 }).stdout;
  const child = spawn(process.execPath, [program + ".js", ...args], { cwd: stage, stdio: ["ignore", "pipe", "inherit"] });
  const chunks = [];
  child.stdout.on("data", (chunk) => chunks.push(chunk)).pause();
  const closed = new Promise((resolve) => child.on("close", resolve));
  await new Promise((resolve) => {
    const waited = setTimeout(resolve, 2000);
    child.on("exit", () => {
      clearTimeout(waited);
      resolve();
    });
  });
  child.stdout.resume();
  assert.equal(await closed, 0);
  const got = Buffer.concat(chunks);
  assert.ok(got.equals(want), `${got.length} of ${want.length} bytes, then:\n${diffHead(got, want)}`);
});
