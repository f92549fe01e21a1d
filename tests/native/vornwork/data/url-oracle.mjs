// Prints what Node's URL makes of every address of a corpus: [valid, host, origin, href] per entry, in order.
import { readFileSync } from "node:fs";

const corpus = JSON.parse(readFileSync(process.argv[2], "utf8"));
const answers = corpus.map((input) => {
  try {
    const url = new URL(input);
    return [true, url.host, url.origin, url.href];
  } catch {
    return [false, "", "", ""];
  }
});
process.stdout.write(JSON.stringify(answers));
