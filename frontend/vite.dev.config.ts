// `npm run dev`: the development server of the web client against the fake workspace server on a
// real HTTP server of its own, seeded with a demo account, organizations and projects. The page's
// API base is its own origin ("/api"), which the development server passes on to the fake server,
// so the session cookie is the page's own and every page can be tried in a browser with data.
import { mergeConfig, type Plugin, type UserConfig } from 'vite';
import baseConfig from './vite.config';
import { DEFAULT_DEMO_PASSWORD, seedDemoWorkspace } from './testing/demoWorkspace';
import { FakeWorkspaceServer } from './testing/fakeWorkspaceServer';
import { startFakeHttpServer } from './testing/fakeWorkspaceServer/httpServer';

export default async function developmentConfig(): Promise<UserConfig> {
  const api = new FakeWorkspaceServer();
  const account = seedDemoWorkspace(api, process.env.QUARLENT_DEMO_PASSWORD ?? DEFAULT_DEMO_PASSWORD);
  const apiServer = await startFakeHttpServer({ api, port: Number(process.env.QUARLENT_DEMO_API_PORT ?? 0) });

  const demoWorld: Plugin = {
    name: 'quarlent-demo-workspace',
    apply: 'serve',
    configureServer(server) {
      server.httpServer?.once('listening', () => {
        server.config.logger.info(
          `\n  Fake workspace server: ${apiServer.origin}/api\n  Sign in as ${account.email} with the password "${account.password}".\n`,
        );
      });
      server.httpServer?.once('close', () => void apiServer.close());
    },
  };

  return mergeConfig(baseConfig, {
    define: { __QUARLENT_API_BASE__: JSON.stringify('') },
    server: { proxy: { '/api': { target: apiServer.origin } } },
    plugins: [demoWorld],
  });
}
