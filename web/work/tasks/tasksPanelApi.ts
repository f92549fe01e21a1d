/** What the tasks dialog needs of the service; the API client fits it, and a member it lacks hides what needs it. */
export interface TasksPanelApi {
  readonly work?: {
    readonly sessions?: (options: { filtro?: string; cursor?: string }) => Promise<unknown>;
    readonly audit?: (sessionId: string) => Promise<unknown>;
    /** Present when the service keeps scheduled tasks. */
    readonly agendamentos?: unknown;
  };
}
