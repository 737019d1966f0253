// The organization's project access export: fetched through the API client's request rule and
// saved as "project-access.csv" from an object URL, so that no element points at the API itself.
import { apiRoute, requestApiAnswer } from '../../platform/api';
import { downloadBlob } from '../../platform/files';

export const PROJECT_ACCESS_EXPORT_FILE_NAME = 'project-access.csv';

/** The export as the server wrote it; a non-success answer raises `ApiRequestError`. */
export async function fetchProjectAccessExport(): Promise<Blob> {
  const answer = await requestApiAnswer(apiRoute('organization-project-access', 'export'), { cache: 'no-store' });
  return answer.blob();
}

/** Fetches the export and starts its download; rejects on any failure. */
export async function downloadProjectAccessExport(): Promise<void> {
  downloadBlob(PROJECT_ACCESS_EXPORT_FILE_NAME, await fetchProjectAccessExport());
}
