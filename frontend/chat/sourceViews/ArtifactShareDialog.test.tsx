import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { ArtifactShareButton } from './ArtifactShareDialog';

describe('the artifact share dialog', () => {
  it('opens on "Share", and exports only once the HTML is there', () => {
    render(<ArtifactShareButton chatId="chat-1" artifactId="art-1" title="Close summary" html={null} />);
    fireEvent.click(screen.getByRole('button', { name: 'Share' }));
    expect(screen.getByRole('tab', { name: 'Share' })).toHaveAttribute('aria-selected', 'true');
    fireEvent.click(screen.getByRole('tab', { name: 'Export' }));
    expect(screen.getByText('The document is still loading.')).toBeInTheDocument();
    for (const name of [/HTML/, /Markdown/, /PDF/]) expect(screen.getByRole('button', { name })).toBeDisabled();
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    expect(screen.queryByRole('tab')).toBeNull();
  });
});
