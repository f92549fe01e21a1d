// The X screen's picture, which is what a person sees: the driver's screenshot is the page painted anew for it, and
// can differ from what the window shows. Taken and read with ImageMagick.

import { execFile } from "node:child_process";
import { promisify } from "node:util";

const run = (program, args) =>
  promisify(execFile)(program, args, { timeout: 15_000, encoding: "buffer", maxBuffer: 64 * 1024 * 1024 });

/** Saves the whole X screen as the PNG `file` and answers its path. */
export async function captureScreen(file) {
  await run("import", ["-window", "root", file]);
  return file;
}

/**
 * The pixels of a rectangle of the picture `file`, in whole screen pixels: {width, height, rgb(x, y)}, `rgb`
 * answering [r, g, b] of the pixel at (x, y) inside the rectangle.
 */
export async function readRegion(file, { x, y, width, height }) {
  const { stdout } = await run("convert", [
    file,
    "-crop",
    `${width}x${height}+${x}+${y}`,
    "+repage",
    "-depth",
    "8",
    "rgb:-",
  ]);
  if (stdout.length !== width * height * 3) {
    throw new Error(`the rectangle ${width}×${height} at ${x},${y} does not lie inside the screen's picture`);
  }
  return {
    width,
    height,
    rgb: (px, py) => [...stdout.subarray((py * width + px) * 3, (py * width + px) * 3 + 3)],
  };
}

/** The longest horizontal run, in any row of `region`, of pixels within `tolerance` of `colour` on every channel. */
export function longestRun(region, colour, tolerance) {
  let longest = 0;
  for (let y = 0; y < region.height; y++) {
    let run = 0;
    for (let x = 0; x < region.width; x++) {
      const near = region.rgb(x, y).every((value, channel) => Math.abs(value - colour[channel]) <= tolerance);
      run = near ? run + 1 : 0;
      longest = Math.max(longest, run);
    }
  }
  return longest;
}
