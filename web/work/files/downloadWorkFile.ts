import { saveThroughLink } from "../../foundation";

/** What a download needs of a task's file: where the service serves it and the name it is saved under. */
export type DownloadableFile = { readonly url: string; readonly nome: string };

/**
 * Fetches a task's file from the service and saves it through a link named after it: inside the app a link
 * download lands in Downloads without asking where. Rejects when the file cannot be fetched or saved.
 */
export async function downloadWorkFile(
  fileBlob: (path: string) => Promise<Blob>,
  file: DownloadableFile,
): Promise<void> {
  saveThroughLink(await fileBlob(file.url), file.nome);
}
