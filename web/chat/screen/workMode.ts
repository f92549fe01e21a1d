// Work mode turns a message into a VornWork task run by the service. This client carries none of the task views,
// pickers and hand-off that follow such a task, so work mode refuses to send rather than pretend a task started.

export const workUnavailableText = "O VornWork não está disponível neste cliente.";

/** The composer shows the refusal and keeps the text and the attachments. */
export function sendWithoutWork(): Promise<never> {
  return Promise.reject(new Error(workUnavailableText));
}
