/** The type line of an attachment chip: "Documento" for an indexed document, else the extension, else "Ficheiro". */
export function attachmentTypeLabel(name: string, documento: boolean): string {
  if (documento) return "Documento";
  const dot = name.lastIndexOf(".");
  const extension = dot >= 0 ? name.slice(dot + 1) : "";
  if (extension === "") return "Ficheiro";
  return [...extension.toUpperCase()].slice(0, 5).join("");
}

/** A temporary id of an upload in progress: "a-subir-", the time in ms, "-" and five random base-36 characters. */
export function uploadTempId(now: number = Date.now()): string {
  let suffix = "";
  for (let i = 0; i < 5; i++) suffix += Math.floor(Math.random() * 36).toString(36);
  return `a-subir-${now}-${suffix}`;
}
