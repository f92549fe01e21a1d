/** The message of anything thrown: an Error's message, a native rejection's plain string, else its text form. */
export function errorMessage(error: unknown): string {
  if (error instanceof Error) return error.message;
  if (typeof error === "string") return error;
  if (typeof error === "object" && error !== null && "message" in error) {
    const message = error.message;
    if (typeof message === "string") return message;
  }
  try {
    return String(error);
  } catch {
    return "";
  }
}
