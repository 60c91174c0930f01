// The desktop's own run of a script and seed, played by its own mouse path: its scene dump, and
// its picture of the last frame, for what the browser must match. Each script and seed runs once
// for all the tests that ask.
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

export const native = process.env.NATIVE;
export const desktopSkip = (!native || !process.env.DISPLAY) && "needs NATIVE and a DISPLAY for the desktop run";

const runs = new Map();
// Resolves to { dump, picture }: the scene at the script's end and the window's PNG (1280 x 720).
function desktopRun(script, seed) {
  const key = `${seed}\n${script}`;
  if (!runs.has(key)) runs.set(key, new Promise((resolve, reject) => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), "tavrinel-script-"));
    const file = path.join(folder, "turn.script"), shot = path.join(folder, "last.png");
    fs.writeFileSync(file, `${script}\nshot ${shot}\n`);
    const child = spawn(native, ["--script", file, "--seed", String(seed), "--dump-scene"], {
      env: { ...process.env, SDL_AUDIODRIVER: "dummy" }, stdio: ["ignore", "pipe", "pipe"],
    });
    let out = "", err = "";
    child.stdout.on("data", (d) => { out += d; });
    child.stderr.on("data", (d) => { err += d; });
    child.on("error", reject);
    child.on("close", (status) => {
      const picture = status === 0 ? fs.readFileSync(shot) : null;
      fs.rmSync(folder, { recursive: true, force: true });
      if (status === 0) resolve({ dump: out, picture });
      else reject(new Error(`the desktop run failed (${status}): ${err}`));
    });
  }));
  return runs.get(key);
}

export async function desktopDump(script, seed) { return (await desktopRun(script, seed)).dump; }
export async function desktopPicture(script, seed) { return (await desktopRun(script, seed)).picture; }
