import { fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { describe, expect, it } from 'vitest';
import { ExpandableSearchField } from './ExpandableSearchField';

function Search({ initial = '' }: { initial?: string }) {
  const [value, setValue] = useState(initial);
  return (
    <>
      <ExpandableSearchField label="Search files" value={value} onChange={setValue} collapseWhenClosed />
      <output>{`value: ${value}`}</output>
    </>
  );
}

const field = () => screen.getByRole('searchbox', { name: 'Search files', hidden: true });
const trigger = () => screen.getByRole('button', { name: 'Search files', hidden: true });

describe('ExpandableSearchField', () => {
  it('starts open with a value; Escape clears it, closes and leaves the trigger focused', () => {
    render(<Search initial="report" />);
    const box = field().closest('[data-slot="expandable-search-field"]');
    expect(box).toHaveAttribute('data-state', 'open');
    expect(field()).toHaveValue('report');
    field().focus();
    fireEvent.keyDown(field(), { key: 'Escape' });
    expect(screen.getByText('value:')).toBeInTheDocument();
    expect(box).toHaveAttribute('data-state', 'closed');
    expect(trigger()).toHaveFocus();
  });

  it('opens from its button into a focused field, and the close button closes it', () => {
    render(<Search />);
    expect(field().closest('[inert]')).not.toBeNull();
    fireEvent.click(trigger());
    expect(field()).toHaveFocus();
    expect(field()).toHaveAttribute('placeholder', 'Search files');
    expect(trigger()).toHaveAttribute('inert');
    fireEvent.change(field(), { target: { value: 'q1' } });
    expect(screen.getByText('value: q1')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Close search files' }));
    expect(screen.getByText('value:')).toBeInTheDocument();
    expect(trigger()).toHaveFocus();
  });
});
