import { isInsideShell, saveDialog, saveThroughLink, toast, writeFile, type DialogFilter } from "../foundation";
import { activityTexts } from "./activityTexts";

export type ActivityExportServices = {
  insideShell: boolean;
  saveDialog: (defaultPath: string, filters: DialogFilter[]) => Promise<string | null>;
  writeFile: (path: string, bytes: Uint8Array) => Promise<void>;
  /** Outside the shell: hands the file to the browser's own download. */
  download: (name: string, bytes: Uint8Array) => void;
};

const jsonFilter: DialogFilter[] = [{ name: "JSON", extensions: ["json"] }];

/** The exported file: the record exactly as received, indented by two spaces, UTF-8. */
export function activityFileBytes(record: unknown): Uint8Array {
  return new TextEncoder().encode(JSON.stringify(record, null, 2));
}

function browserDownload(name: string, bytes: Uint8Array): void {
  saveThroughLink(new Blob([bytes as BlobPart], { type: "application/json" }), name);
}

export const defaultExportServices = (): ActivityExportServices => ({
  insideShell: isInsideShell(),
  saveDialog,
  writeFile,
  download: browserDownload,
});

/**
 * Saves the record where the user chooses. Only the path the save dialog answered is written; a cancelled dialog
 * ends it silently, and any failure is one error toast.
 */
export async function exportActivity(
  record: unknown,
  services: ActivityExportServices = defaultExportServices(),
): Promise<void> {
  try {
    const bytes = activityFileBytes(record);
    if (!services.insideShell) {
      services.download(activityTexts.exportFileName, bytes);
      return;
    }
    const path = await services.saveDialog(activityTexts.exportFileName, jsonFilter);
    if (path === null) return;
    await services.writeFile(path, bytes);
  } catch {
    toast.error(activityTexts.exportFailed);
  }
}
