// Renaming and deleting an App, as its actions menu asks; loaded with that menu.
import { apiRoute, readJsonBody, requestApi, requestApiJson } from '../../platform/api';
import { invalidateProjectApps } from '../../platform/cache';
import { fieldsOf, isText, requireRecord } from '../../platform/records';
import { readAppSummary, type AppSummary } from '../catalog/appsClient';

/** The message of a refused App request's body: a text, or the text inside a message object. */
async function answerMessage(answer: Response | null): Promise<string | null> {
  if (answer === null) return null;
  const { message } = fieldsOf(await readJsonBody(answer));
  if (isText(message) && message.trim() !== '') return message;
  const nested = fieldsOf(message).message;
  return isText(nested) && nested.trim() !== '' ? nested : null;
}

/** PATCH apps/{appId} with the new name; answers the renamed App. */
export function renameApp(appId: string, name: string): Promise<AppSummary> {
  return requestApiJson(apiRoute('apps', appId), {
    method: 'PATCH',
    json: { name },
    readError: async (answer) =>
      new Error((await answerMessage(answer)) ?? `Could not rename the app (request failed with ${String(answer?.status ?? 0)}).`),
    parse: requireRecord(readAppSummary),
  });
}

/** DELETE apps/{appId}; then every project's Apps are announced as changed. */
export async function deleteApp(appId: string): Promise<void> {
  await requestApi(apiRoute('apps', appId), {
    method: 'DELETE',
    readError: (answer) =>
      new Error(answer?.status === 403 ? 'Only the app creator can delete this app.' : 'Could not delete the app. Please try again.'),
  });
  invalidateProjectApps('');
}
