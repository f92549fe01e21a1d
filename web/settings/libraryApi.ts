import { readDocuments, type LibraryDocument } from "./libraryDocuments";

/** How a library request ended: its value, a 401 (the caller signs out) or any other failure. */
export type LibraryOutcome<T> = { kind: "ok"; value: T } | { kind: "unauthorized" } | { kind: "failed" };

const unauthorized = { kind: "unauthorized" } as const;
const failed = { kind: "failed" } as const;

export async function fetchDocuments(
  serverUrl: string,
  token: string,
  signal?: AbortSignal,
): Promise<LibraryOutcome<LibraryDocument[]>> {
  try {
    const response = await fetch(`${serverUrl}/api/documents`, {
      headers: { authorization: `Bearer ${token}` },
      signal,
    });
    if (response.status === 401) return unauthorized;
    if (!response.ok) return failed;
    const documents = readDocuments(await response.json());
    return documents ? { kind: "ok", value: documents } : failed;
  } catch {
    return failed;
  }
}

export async function deleteDocument(serverUrl: string, token: string, id: string): Promise<LibraryOutcome<null>> {
  try {
    const response = await fetch(`${serverUrl}/api/documents`, {
      method: "DELETE",
      headers: { authorization: `Bearer ${token}`, "content-type": "application/json" },
      body: JSON.stringify({ id }),
    });
    if (response.status === 401) return unauthorized;
    return response.ok ? { kind: "ok", value: null } : failed;
  } catch {
    return failed;
  }
}
