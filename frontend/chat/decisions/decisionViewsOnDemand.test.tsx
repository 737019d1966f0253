import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { ApprovalExpiredNoticeOnDemand, decisionViews } from './decisionViewsOnDemand';

// The tests run in order: the first notice mounts before the decision views are in.
describe('the decision views on demand', () => {
  it('shows a notice once its code is in and keeps it mounted; later notices show in their first render', async () => {
    let finishRequest: () => void = () => undefined;
    const onRequest = vi.fn(() => new Promise<void>((resolve) => (finishRequest = resolve)));
    const first = render(<ApprovalExpiredNoticeOnDemand message="The approval expired." isBusy={false} onRequest={onRequest} />);
    expect(screen.queryByText('The approval expired.')).toBeNull();

    // The notice started the load; waiting on it joins that load, which takes seconds on a busy machine.
    await decisionViews.load();
    fireEvent.click(await screen.findByRole('button', { name: 'Request new approval' }));
    expect(onRequest).toHaveBeenCalledOnce();
    // A later render of the same view keeps its state: the request still runs.
    first.rerender(<ApprovalExpiredNoticeOnDemand message="The approval expired again." isBusy={false} onRequest={onRequest} />);
    expect(screen.getByText('The approval expired again.')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Requesting…' })).toBeDisabled();
    finishRequest();
    first.unmount();

    render(<ApprovalExpiredNoticeOnDemand message="Settled elsewhere." isBusy={false} />);
    expect(screen.getByText('Settled elsewhere.')).toBeInTheDocument();
  });
});
