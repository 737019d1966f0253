import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { PlanDocumentPanel, type PlanDocumentPanelProps } from './PlanDocumentPanel';

const BASE: PlanDocumentPanelProps = {
  title: 'Close March',
  markdown: '1. Read the ledger',
  html: null,
  documentKey: 'plan-1:1',
  loading: false,
  error: null,
  scrollTop: 0,
  onScrollTop: () => undefined,
  revealNonce: 1,
  active: true,
};

function Page(props: Partial<PlanDocumentPanelProps>) {
  return (
    <>
      <input aria-label="Message" />
      <PlanDocumentPanel {...BASE} {...props} />
    </>
  );
}

describe('the plan document heading focus', () => {
  it('moves to the heading on an explicit open, once the content has loaded', () => {
    const { rerender } = render(<Page loading markdown={null} />);
    expect(document.activeElement).toBe(document.body);
    rerender(<Page />);
    expect(screen.getByRole('heading', { name: 'Close March' })).toHaveFocus();
  });

  it('stays where the user types while the content refreshes, and moves again on the next open', () => {
    const { rerender } = render(<Page />);
    const composer = screen.getByRole('textbox', { name: 'Message' });
    composer.focus();
    rerender(<Page markdown={'1. Read the ledger\n2. Match the bank lines'} />);
    rerender(<Page loading />);
    rerender(<Page markdown={'1. Read the ledger\n2. Match the bank lines\n3. Write the summary'} />);
    expect(composer).toHaveFocus();
    rerender(<Page revealNonce={2} />);
    expect(screen.getByRole('heading', { name: 'Close March' })).toHaveFocus();
  });
});
