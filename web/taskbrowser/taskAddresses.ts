// The addresses of a task written as one text.

const httpsRun = /https:\/\/[^\s<>"'`“”‘’«»]+/giu;

/** Every https address of the text, in order, without the punctuation that closes the sentence around it. */
export function httpsAddresses(text: string): string[] {
  return (text.match(httpsRun) ?? []).map((run) => run.replace(/[.,;!?)\]]+$/u, "")).filter((run) => run !== "");
}

/** The further sites of a start, one per run of text between blanks; an address may hold a comma. */
export function splitSites(sites: string): string[] {
  return sites.split(/\s+/u).filter((site) => site !== "");
}
