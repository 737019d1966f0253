// A file download started by the page: a temporary link to the blob's object URL (inside the
// desktop shell, the shell answers it with its save dialog).

/** How long the blob's address outlives the click, so the browser can start the download. */
export const DOWNLOAD_URL_LIFETIME_MS = 1000;

/** Starts the download of the blob under the name; its object URL is released after the click. */
export function downloadBlob(fileName: string, blob: Blob): void {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  document.body.append(link);
  try {
    link.click();
  } finally {
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), DOWNLOAD_URL_LIFETIME_MS);
  }
}

