import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { PlanHtmlPreview } from './PlanHtmlPreview';
import { sanitizePlanHtml } from './sanitizePlanHtml';

const shortPlan = '<h1>Close March</h1><script>parent.alert(1)</script>';
// Over 64 KiB: cleaned in short tasks.
const longArtifact = `<h1>Ledger</h1>${'<p onclick="go()">A posted line of the ledger.</p>\n'.repeat(2_000)}<script>parent.alert(1)</script>`;

describe('PlanHtmlPreview', () => {
  it('shows a short plan cleaned at once', () => {
    render(<PlanHtmlPreview html={shortPlan} title="Close March" />);
    expect(screen.getByTitle('Close March').getAttribute('srcdoc')).toBe(sanitizePlanHtml(shortPlan));
    expect(screen.queryByTestId('plan-html-preview-loading')).toBeNull();
  });

  it('says it is loading while a long artifact is cleaned, then shows the same document as one cleaned at once', async () => {
    expect(longArtifact.length).toBeGreaterThan(64 * 1024);
    render(<PlanHtmlPreview html={longArtifact} title="Ledger" isolated />);
    expect(screen.getByRole('status')).toHaveTextContent('Loading document…');
    expect(screen.queryByTitle('Ledger')).toBeNull();
    const frame = await screen.findByTitle('Ledger');
    expect(frame.getAttribute('srcdoc')).toBe(sanitizePlanHtml(longArtifact));
    expect(frame.getAttribute('sandbox')).toBe('');
    expect(screen.queryByRole('status')).toBeNull();
  });
});
