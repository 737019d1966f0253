import { render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { AnnotatableResourcePanel } from './AnnotatableResourcePanel';
import { AnnotationSessionContext } from './annotationSession';
import { testSession, untilAnnotationState } from './annotationTestDrafts';

afterEach(() => vi.restoreAllMocks());

function renderPanel(props: { chatId: string | null; resourceKey: string | null; active: boolean }) {
  const session = testSession({ active: true });
  const view = render(
    <AnnotationSessionContext.Provider value={session}>
      <AnnotatableResourcePanel projectId="p1" {...props}>
        <div role="tabpanel" data-testid="panel">
          Sales
        </div>
      </AnnotatableResourcePanel>
    </AnnotationSessionContext.Provider>,
  );
  return { session, wrapper: view.container.querySelector('[data-annotation-surface]')! };
}

describe('AnnotatableResourcePanel', () => {
  it.each([
    ['without a chat', { chatId: null, resourceKey: 'source:s1', active: true }],
    ['without a resource key', { chatId: 'c1', resourceKey: null, active: true }],
    ['while its panel is not shown', { chatId: 'c1', resourceKey: 'source:s1', active: false }],
  ])('is not annotatable %s', (_name, props) => {
    const { wrapper } = renderPanel(props);
    expect(wrapper).toHaveAttribute('data-annotation-surface', 'resource');
    expect(wrapper).not.toHaveAttribute('id');
  });

  it('reports its visible tab panel to the session while it shows', async () => {
    vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockReturnValue(new DOMRect(0, 50, 320, 240));
    const { session, wrapper } = renderPanel({ chatId: 'c1', resourceKey: 'source:s1', active: true });
    expect(wrapper).toHaveAttribute('id', 'annotation-resource-viewport');
    const state = await untilAnnotationState(session, (current) => current.surfaceVisible);
    expect(state.surfaceBounds).toEqual({ x: 0, y: 50, width: 320, height: 240 });
  });
});
