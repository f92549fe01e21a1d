import { vi } from "vitest";
import { ApiClient, type JsonObject, type TranscribeOptions } from "../../../foundation";

type Deferred<T> = { promise: Promise<T>; resolve: (value: T) => void; reject: (error: unknown) => void };

function deferred<T>(): Deferred<T> {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

export type PendingUploadCall = { file: Blob; conversationId: string | undefined } & Deferred<JsonObject>;

/** An API client whose uploads wait for the test, and whose file, voice and other members record their calls. */
export class FakeApiClient extends ApiClient {
  readonly uploadCalls: PendingUploadCall[] = [];
  readonly transcribeCalls: Array<{ audio: Blob; options: TranscribeOptions }> = [];
  transcribeAnswer: () => Promise<JsonObject> = async () => ({ text: "olá" });
  readonly fileCalls: Array<{ id: string; signal: AbortSignal | undefined }> = [];
  fileAnswer: (id: string) => Promise<Blob> = async () => new Blob(["x"]);

  async request(): Promise<Response> {
    return Response.json({});
  }

  override upload(file: Blob, conversationId?: string): Promise<JsonObject> {
    const call = { file, conversationId, ...deferred<JsonObject>() };
    this.uploadCalls.push(call);
    return call.promise;
  }

  override file(fileId: string, signal?: AbortSignal): Promise<Blob> {
    this.fileCalls.push({ id: fileId, signal });
    return this.fileAnswer(fileId);
  }

  override readonly voice = {
    transcribe: async (audio: Blob, options: TranscribeOptions = {}): Promise<JsonObject> => {
      this.transcribeCalls.push({ audio, options });
      return this.transcribeAnswer();
    },
    synthesize: vi.fn(),
    voices: vi.fn(),
  };
}

/** The answer of a successful upload of `name`. */
export function uploaded(id: string, fileName: string, mediaType: string, documentId?: string): JsonObject {
  return documentId ? { id, fileName, mediaType, documentId } : { id, fileName, mediaType };
}
