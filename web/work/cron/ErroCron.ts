/** The error of the cron functions; its message is shown to the user as it is. */
export class ErroCron extends Error {
  override readonly name = "ErroCron";
}
