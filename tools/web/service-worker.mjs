// Writes the site's service worker from its template: the list of every file in the site and a
// version made from their contents, so a new build replaces the cache once and an unchanged one
// keeps it.
//   node tools/web/service-worker.mjs TEMPLATE SITE_FOLDER
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";

const [template, site] = process.argv.slice(2);
const files = fs.readdirSync(site, { recursive: true })
  .filter((name) => fs.statSync(path.join(site, name)).isFile() && name !== "sw.js")
  .sort();
const hash = crypto.createHash("sha256");
for (const name of files) hash.update(name).update(fs.readFileSync(path.join(site, name)));
const list = ["./", ...files.filter((name) => name !== "index.html")].concat("index.html");
const text = fs.readFileSync(template, "utf8")
  .replace("@VERSION@", "tavrinel-" + hash.digest("hex").slice(0, 16))
  .replace("@FILES@", JSON.stringify(list));
fs.writeFileSync(path.join(site, "sw.js"), text);
