import { renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { ORGANIZATION_CHANGED_EVENT } from '../../platform/events';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { documentUploadsSnapshot, enqueueDocumentUpload, resetDocumentUploads } from '../documents/documentUploads';
import { useSignedInResets } from './signedInResets';

const world = setUpPageWorld();
afterEach(() => resetDocumentUploads());

describe("the signed-in frame's resets", () => {
  it('empties the document upload queue on an organization change and when the frame unmounts', async () => {
    signIn(world);
    const frame = renderHook(() => useSignedInResets());
    await enqueueDocumentUpload('p1', new File(['a,b'], 'a.csv'));
    expect(documentUploadsSnapshot()).toHaveLength(1);
    window.dispatchEvent(new Event(ORGANIZATION_CHANGED_EVENT));
    expect(documentUploadsSnapshot()).toEqual([]);

    await enqueueDocumentUpload('p1', new File(['a,b'], 'b.csv'));
    expect(documentUploadsSnapshot()).toHaveLength(1);
    frame.unmount();
    expect(documentUploadsSnapshot()).toEqual([]);
  });
});
