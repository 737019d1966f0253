import { fireEvent, screen, waitFor } from '@testing-library/react';
import { Route, Routes } from 'react-router';
import { describe, expect, it } from 'vitest';
import { renderRoutesAt, setUpPageWorld, signIn, signOutBrowser } from '../../testing/pageWorld';
import { SharedArtifactPage } from './SharedArtifactPage';

const world = setUpPageWorld();

function renderShared(ref: string) {
  return renderRoutesAt(
    `/d/${ref}`,
    <Routes>
      <Route path="/d/:shareRef" element={<SharedArtifactPage />} />
      <Route path="*" element={null} />
    </Routes>,
  );
}

function seedArtifact(fields: { html?: string; organizationId?: string } = {}) {
  const owner = world.server.addUser({ id: 'owner', name: 'Olga Owner', email: 'olga@example.com' });
  const organization = world.server.addOrganization({ id: 'org-owner', name: 'Northwind' });
  world.server.auth.addMember(organization.id, owner.id, 'owner');
  return world.server.artifacts.add({
    id: 'art-1',
    chatId: 'chat-1',
    organizationId: fields.organizationId ?? organization.id,
    authorId: owner.id,
    title: 'Close summary',
    html: fields.html ?? '<h1>Totals</h1><script>window.ran = true</script>',
  });
}

describe('the shared artifact page', () => {
  it('asks a signed-out visitor of a restricted artifact to sign in and come back', async () => {
    seedArtifact();
    const ref = world.server.artifacts.share('art-1', 'restricted', 'abc 1');
    await signOutBrowser(world);
    renderShared(encodeURIComponent(ref));
    expect(await screen.findByText('Sign in to view this document')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Sign in' }));
    await waitFor(() => expect(screen.getByTestId('location')).toHaveTextContent('/login?next=%2Fd%2Fabc%201'));
  });

  it.each([
    ['an unknown link', 'nowhere'],
    ['a restricted artifact seen by someone else of another organization', 'restricted'],
  ])('shows "Page not found" for %s, with who is signed in', async (_case, kind) => {
    seedArtifact();
    const ref = kind === 'nowhere' ? 'nowhere' : world.server.artifacts.share('art-1', 'restricted');
    signIn(world, { user: { email: 'eve@example.com' }, organizations: [{ name: 'Other' }], active: 0 });
    renderShared(ref);
    expect(await screen.findByText('Page not found')).toBeInTheDocument();
    expect(screen.getByText('The link does not exist or you do not have access.')).toBeInTheDocument();
    expect(await screen.findByText(/You are signed in as eve@example.com\./)).toBeInTheDocument();
  });

  it('shows a public artifact in a frame of its own origin that runs no script, with its publisher and visibility', async () => {
    seedArtifact();
    const ref = world.server.artifacts.share('art-1', 'public');
    await signOutBrowser(world);
    const { container } = renderShared(ref);
    expect(await screen.findByText('Close summary')).toBeInTheDocument();
    expect(screen.getByText('Shared by Northwind')).toBeInTheDocument();
    expect(container.querySelector('#shared-artifact-access')).toHaveTextContent('Public');
    const frame = container.querySelector('iframe');
    // An empty sandbox: neither scripts nor the page's origin.
    expect(frame).toHaveAttribute('sandbox', '');
    expect(frame?.getAttribute('srcdoc') ?? '').not.toContain('window.ran');
    // A visitor outside the organization gets no way into the workspace.
    expect(screen.queryByRole('link', { name: 'Open in Quarlent' })).toBeNull();
  });

  it('links a member of the organization into the chat', async () => {
    seedArtifact();
    const ref = world.server.artifacts.share('art-1', 'organization');
    const { user } = signIn(world, { organizations: [{ id: 'org-owner', name: 'Northwind' }], active: 0 });
    expect(user.id).toBe('user-1');
    renderShared(ref);
    expect(await screen.findByRole('link', { name: 'Open in Quarlent' })).toHaveAttribute('href', '/chats/chat-1');
  });

  it('reads the link anew at each opening, showing nothing of an earlier answer meanwhile', async () => {
    seedArtifact();
    const ref = world.server.artifacts.share('art-1', 'public');
    await signOutBrowser(world);
    const first = renderShared(ref);
    expect(await screen.findByText('Close summary')).toBeInTheDocument();
    first.unmount();
    world.server.artifacts.share('art-1', 'restricted', ref);
    renderShared(ref);
    expect(screen.queryByText('Close summary')).toBeNull();
    expect(await screen.findByText('Sign in to view this document')).toBeInTheDocument();
  });
});
