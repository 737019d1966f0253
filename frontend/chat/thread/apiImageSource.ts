// Inside the desktop shell the API accepts the session only through the page's wrapped request
// function, so an image of a reply served by the API ("/api/...") cannot be loaded by an <img>
// pointing at it: it is fetched through that function and shown from a blob: address instead.
import { useEffect, useState } from 'react';
import { apiRequestInit, isDesktopSessionMode, rebaseApiPath } from '../../platform';

const API_PATH_PREFIX = '/api/';

export type ApiImageSource =
  | { state: 'ready'; src: string }
  | { state: 'loading' }
  | { state: 'failed' };

/** Whether an allowed image source must be fetched through the request function to be shown. */
export function fetchedThroughRequests(source: string, desktopSession: boolean): boolean {
  return desktopSession && source.startsWith(API_PATH_PREFIX);
}

/** Fetches an API image with the session; resolves to its bytes when the answer is an image. */
export async function fetchApiImage(path: string, signal: AbortSignal): Promise<Blob> {
  // A direct fetch: the image is a server-given "/api/..." path read as a blob, not a route of the API client.
  const answer = await fetch(rebaseApiPath(path), { ...apiRequestInit({ signal }), cache: 'no-store' });
  if (!answer.ok) throw new Error(`The image answered ${String(answer.status)}.`);
  const image = await answer.blob();
  if (!image.type.startsWith('image/')) throw new Error('The answer is not an image.');
  return image;
}

/**
 * The address an allowed image source is shown from: the source itself, or, for an API path
 * inside the desktop shell, a blob: address of the fetched image (revoked when it is no longer
 * shown). A failed fetch is "failed" and shows the image's placeholder.
 */
export function useApiImageSource(source: string, desktopSession: boolean = isDesktopSessionMode()): ApiImageSource {
  const fetched = fetchedThroughRequests(source, desktopSession);
  const [loaded, setLoaded] = useState<{ source: string; src: string | null } | null>(null);
  useEffect(() => {
    if (!fetched) return undefined;
    const controller = new AbortController();
    let url: string | null = null;
    fetchApiImage(source, controller.signal).then(
      (image) => {
        if (controller.signal.aborted) return;
        url = URL.createObjectURL(image);
        setLoaded({ source, src: url });
      },
      () => {
        if (!controller.signal.aborted) setLoaded({ source, src: null });
      },
    );
    return () => {
      controller.abort();
      if (url) URL.revokeObjectURL(url);
    };
  }, [fetched, source]);
  if (!fetched) return { state: 'ready', src: source };
  if (loaded?.source !== source) return { state: 'loading' };
  return loaded.src === null ? { state: 'failed' } : { state: 'ready', src: loaded.src };
}
