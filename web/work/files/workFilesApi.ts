/** What the file views need of the service's `work` member (the API client's own member fits it). */
export interface WorkFilesApi {
  readonly files: (sessionId: string) => Promise<readonly unknown[]>;
  readonly fileBlob: (path: string) => Promise<Blob>;
  readonly saveToLibrary?: (fileId: string) => Promise<unknown>;
}
