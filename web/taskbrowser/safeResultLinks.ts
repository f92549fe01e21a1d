// The final answer repeats addresses read from pages, which may try to disguise where a link leads.

const linkPattern =
  /\[([^\]\r\n]{0,500})\]\(\s*(?:<([^>\r\n]*)>|((?:[^\s()<>]|\([^\s()<>]*\))+))(?:\s+"[^"\r\n]*")?\s*\)/u;
const barePattern = /(?<![(<`])\bhttps?:\/\/[^\s<>()[\]{}"'`]+/iu;
const anyLink = new RegExp(`${linkPattern.source}|${barePattern.source}`, "giu");
const domainWord = /(?:[a-z0-9-]+\.)+[a-z]{2,}/giu;

function webUrl(address: string): URL | null {
  try {
    const url = new URL(address);
    return url.protocol === "https:" || url.protocol === "http:" ? url : null;
  } catch {
    return null;
  }
}

function suspicious(url: URL): boolean {
  const host = url.hostname;
  return (
    url.protocol !== "https:" ||
    host.includes("xn--") ||
    /^[\d.]+$/u.test(host) ||
    host.startsWith("[") ||
    url.username !== "" ||
    url.password !== ""
  );
}

// Inside code and a link's parentheses the address must not end the span early.
const codeSafe = (address: string) => address.replaceAll("`", "%60");
const linkSafe = (address: string) => address.replaceAll("(", "%28").replaceAll(")", "%29");

function rewriteLink(text: string, address: string): string {
  const label = text.trim();
  const url = webUrl(address.trim());
  if (!url) return label;
  const host = url.hostname;
  const names = label.match(domainWord) ?? [];
  const misleading = names.some((name) => {
    const lower = name.toLowerCase();
    return lower !== host && !host.endsWith(`.${lower}`);
  });
  const shown = misleading || label === "" ? host : label;
  if (suspicious(url)) return `${shown} (\`${codeSafe(url.href)}\`)`;
  return `[${shown}](${linkSafe(url.href)}) (${host})`;
}

function rewriteBare(address: string): string {
  const trailing = /[.,;:!?]*$/u.exec(address)?.[0] ?? "";
  const bare = address.slice(0, address.length - trailing.length);
  const url = webUrl(bare);
  return url && suspicious(url) ? `\`${codeSafe(bare)}\`${trailing}` : address;
}

/** Shows the real host of every link of the answer, and suspicious addresses as code. */
export function safeResultLinks(text: string): string {
  return text.replace(anyLink, (whole, label?: string, angled?: string, plain?: string) =>
    label !== undefined ? rewriteLink(label, angled ?? plain ?? "") : rewriteBare(whole),
  );
}
