// A surface's loading state is announced by its label alone: busy, named, the logo silent.
import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { ThemeProvider } from '../../platform/appearance';
import { SurfaceLoading } from './SurfaceLoading';

describe('SurfaceLoading', () => {
  it('is a busy status named by its label, with a decorative logo', () => {
    render(
      <ThemeProvider userId={undefined}>
        <SurfaceLoading testId="app-loading" logoTestId="app-loading-logo" label="Opening app" />
      </ThemeProvider>,
    );
    const status = screen.getByRole('status', { name: 'Opening app' });
    expect(status).toHaveAttribute('aria-busy', 'true');
    expect(status).toHaveAttribute('data-surface-loading', 'true');
    expect(screen.getByTestId('app-loading-logo')).toHaveAttribute('alt', '');
    expect(screen.getByTestId('app-loading-label')).toHaveTextContent('Opening app');
  });
});
