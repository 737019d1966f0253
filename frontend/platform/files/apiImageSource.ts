// Inside the desktop shell the API accepts the session only through the page's wrapped request
// function, so an image served by the API ("/api/...") cannot be loaded by an <img> pointing at
// it: it is fetched through that function and shown from a blob: address instead.
import { useEffect, useState } from 'react';
import { rebaseApiPath } from '../api/apiRoute';
import { isDesktopSessionMode } from '../session/desktopSessionBootstrap';
import { fetchApiBlob, useObjectUrl } from './apiBlob';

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
  const image = await fetchApiBlob(rebaseApiPath(path), { signal, readError: (answer) => new Error(`The image answered ${String(answer?.status ?? 'nothing')}.`) });
  if (!image.type.startsWith('image/')) throw new Error('The answer is not an image.');
  return image;
}

/**
 * The bytes of an API image, fetched with the session while `path` names it: undefined while they
 * load (or without a path), null when they cannot be read.
 */
export function useFetchedApiImage(path: string | null): Blob | null | undefined {
  const [loaded, setLoaded] = useState<{ path: string; image: Blob | null } | null>(null);
  useEffect(() => {
    if (path === null) return undefined;
    const controller = new AbortController();
    fetchApiImage(path, controller.signal).then(
      (image) => {
        if (!controller.signal.aborted) setLoaded({ path, image });
      },
      () => {
        if (!controller.signal.aborted) setLoaded({ path, image: null });
      },
    );
    return () => controller.abort();
  }, [path]);
  return path !== null && loaded?.path === path ? loaded.image : undefined;
}

/**
 * The address an allowed image source is shown from: the source itself, or, for an API path
 * inside the desktop shell, a blob: address of the fetched image (revoked when it is no longer
 * shown). A failed fetch is "failed" and shows the image's placeholder.
 */
export function useApiImageSource(source: string, desktopSession: boolean = isDesktopSessionMode()): ApiImageSource {
  const fetched = fetchedThroughRequests(source, desktopSession);
  const image = useFetchedApiImage(fetched ? source : null);
  const src = useObjectUrl(image ?? null);
  if (!fetched) return { state: 'ready', src: source };
  if (image === undefined) return { state: 'loading' };
  if (image === null) return { state: 'failed' };
  return src === null ? { state: 'loading' } : { state: 'ready', src };
}
