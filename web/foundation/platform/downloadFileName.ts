function defaultName(requestedUrl: string): string {
  let format: string | null;
  try {
    format = new URL(requestedUrl, "http://base.invalid").searchParams.get("format");
  } catch {
    format = null;
  }
  return `conversa.${format === "json" ? "json" : "md"}`;
}

/** The server's name reduced to a plain file name: it must not pick a folder for the user. */
function plainFileName(name: string): string {
  // eslint-disable-next-line no-control-regex -- control characters are what this strips
  const cleaned = name.replace(/[/\\]/g, "-").replace(/[\u0000-\u001f\u007f]/g, "");
  return /^[.\s]*$/.test(cleaned) ? "" : cleaned;
}

/** The file name a download proposes: the answer's `content-disposition` name, else "conversa.md" or ".json". */
export function downloadFileName(response: Response, requestedUrl: string): string {
  const disposition = response.headers.get("content-disposition") ?? "";
  const at = disposition.indexOf("filename=");
  if (at >= 0) {
    let value = disposition.slice(at + "filename=".length);
    if (value.startsWith('"')) value = value.slice(1);
    const end = value.search(/[";]/);
    const name = plainFileName(end < 0 ? value : value.slice(0, end));
    if (name !== "") return name;
  }
  return defaultName(requestedUrl);
}
