// The program's main window as the X server and the window manager see it: the native side of what a test did
// in the page, read with the X utilities (wmctrl, xprop, xwininfo).

import { execFile } from "node:child_process";
import { promisify } from "node:util";

const run = async (program, args) => (await promisify(execFile)(program, args, { timeout: 10_000 })).stdout;

/** The pids whose parent is `pid`. */
async function childrenOf(pid) {
  try {
    return (await run("pgrep", ["-P", String(pid)])).split(/\s+/).filter(Boolean).map(Number);
  } catch {
    return []; // pgrep exits 1 when there is none
  }
}

/**
 * The X id of the window the manager lists for a process that `app`'s driver started (wmctrl -lp gives each
 * managed window's _NET_WM_PID); throws unless there is exactly one.
 */
export async function mainWindowOf(app) {
  const pids = new Set(await childrenOf(app.driver.pid));
  const rows = (await run("wmctrl", ["-lp"])).split("\n").filter(Boolean);
  const ids = rows
    .map((row) => row.split(/\s+/))
    .filter((cols) => pids.has(Number(cols[2])))
    .map((cols) => cols[0]);
  if (ids.length !== 1) throw new Error(`expected one window of the program, the manager lists ${ids.length}`);
  return ids[0];
}

/** The window's _NET_WM_STATE atoms without the prefix: "HIDDEN", "MAXIMIZED_VERT", ... */
export async function windowStates(id) {
  const line = await run("xprop", ["-id", id, "_NET_WM_STATE"]);
  const atoms = line.includes("=") ? line.split("=")[1] : "";
  return atoms
    .split(",")
    .map((atom) => atom.trim().replace(/^_NET_WM_STATE_/, ""))
    .filter(Boolean);
}

/** The decorations field of _MOTIF_WM_HINTS, or null when the window sets no such hint. */
export async function motifDecorations(id) {
  const line = await run("xprop", ["-id", id, "_MOTIF_WM_HINTS"]);
  if (!line.includes("=")) return null;
  const [flags, , decorations] = line
    .split("=")[1]
    .split(",")
    .map((field) => Number(field.trim()));
  return flags & 2 ? decorations : null;
}

/** A reader of the numeric fields xwininfo reports for the window ("Width", "Absolute upper-left X", ...). */
async function windowInfo(id) {
  const info = await run("xwininfo", ["-id", id]);
  return (name) => Number(new RegExp(`${name}:\\s+(-?\\d+)`).exec(info)?.[1]);
}

/** The window's size in pixels as xwininfo reports it. */
export async function windowSize(id) {
  const field = await windowInfo(id);
  return { width: field("Width"), height: field("Height") };
}

/**
 * The part of the window GTK paints (_NET_WM_OPAQUE_REGION): a window without a system frame keeps invisible
 * resize edges around it while it is not maximised.
 */
export async function paintedArea(id) {
  const line = await run("xprop", ["-id", id, "_NET_WM_OPAQUE_REGION"]);
  if (!line.includes("=")) return null;
  const [x, y, width, height] = line
    .split("=")[1]
    .split(",")
    .map((field) => Number(field.trim()));
  return { x, y, width, height };
}

/** Where the page's top-left corner lies on the X screen: the window's corner, then its resize edges. */
export async function pageOrigin(id) {
  const field = await windowInfo(id);
  const area = await paintedArea(id);
  return { x: field("Absolute upper-left X") + (area?.x ?? 0), y: field("Absolute upper-left Y") + (area?.y ?? 0) };
}

/** Asks the window manager to activate the window (which also brings an iconified one back). */
export async function activate(id) {
  await run("wmctrl", ["-i", "-a", id]);
}
