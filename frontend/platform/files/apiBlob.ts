// Bytes the API serves, fetched through the page's request function (inside the desktop shell only
// that function carries the session's token) and shown from a blob: address, never by an element
// that points at the API itself.
import { useEffect, useState } from 'react';
import { requestApiAnswer, type ApiRequestOptions } from '../api/requestApi';

export type FetchApiBlobOptions = Pick<ApiRequestOptions, 'readError' | 'signal' | 'uncorrelated' | 'fetch'>;

/** The body of a GET under the API base as a blob; rejects when the request fails. */
export async function fetchApiBlob(url: string, options: FetchApiBlobOptions = {}): Promise<Blob> {
  const answer = await requestApiAnswer(url, { ...options, cache: 'no-store' });
  return answer.blob();
}

/**
 * A blob: address of the blob while it is shown, null without one; the address is revoked when the
 * blob changes or the view unmounts.
 */
export function useObjectUrl(blob: Blob | null): string | null {
  const [shown, setShown] = useState<{ blob: Blob; url: string } | null>(null);
  useEffect(() => {
    if (blob === null) return undefined;
    const url = URL.createObjectURL(blob);
    // The address is made and released with the blob, as an outside resource the view follows.
    // eslint-disable-next-line react-hooks/set-state-in-effect
    setShown({ blob, url });
    return () => URL.revokeObjectURL(url);
  }, [blob]);
  return shown !== null && shown.blob === blob ? shown.url : null;
}
