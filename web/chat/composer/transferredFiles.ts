// Synthetic drag and paste events may come without their data, whatever the event types say.

/** The kinds of data a drag or paste carries. */
export function typesOf(transfer: DataTransfer | null): string[] {
  return Array.from(transfer?.types ?? []);
}

/** The files a drag or paste carries. */
export function filesOf(transfer: DataTransfer | null): File[] {
  return Array.from(transfer?.files ?? []);
}
