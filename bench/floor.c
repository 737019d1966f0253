// The floor of the start-up benchmark: the least a GTK window with a web view does to show the
// placeholder page from memory and report its load event. It reports the way the shell's test entry
// point does, so the benchmark times both programs against the same line on standard output.
//
// Usage: startup_floor <page.html> <page-script.js> [<asset folder>]
// The page script runs at document end in the top frame and may post to the "testReport" handler;
// each message becomes one line "RESULT <text>" on standard output. With an asset folder, its files
// are read into memory at start too and served under their paths (a page's style sheets and fonts).

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <stdio.h>

#define FLOOR_SCHEME "app"
#define FLOOR_URL FLOOR_SCHEME "://localhost/"

static GBytes* page_bytes;
static GHashTable* assets;  // "/path" -> GBytes

static const char* content_type_of(const char* path) {
    if (g_str_has_suffix(path, ".css")) return "text/css";
    if (g_str_has_suffix(path, ".js")) return "text/javascript";
    if (g_str_has_suffix(path, ".woff2")) return "font/woff2";
    if (g_str_has_suffix(path, ".woff")) return "font/woff";
    if (g_str_has_suffix(path, ".svg")) return "image/svg+xml";
    if (g_str_has_suffix(path, ".png")) return "image/png";
    return "application/octet-stream";
}

static void on_page_request(WebKitURISchemeRequest* request, gpointer user_data) {
    (void)user_data;
    const char* path = webkit_uri_scheme_request_get_path(request);
    GBytes* bytes = assets && path ? g_hash_table_lookup(assets, path) : NULL;
    const char* type = bytes ? content_type_of(path) : "text/html";
    if (!bytes) bytes = page_bytes;
    g_autoptr(GInputStream) stream = g_memory_input_stream_new_from_bytes(bytes);
    webkit_uri_scheme_request_finish(request, stream, (gint64)g_bytes_get_size(bytes), type);
}

static void on_test_report(WebKitUserContentManager* manager, WebKitJavascriptResult* result, gpointer user_data) {
    (void)manager;
    (void)user_data;
    g_autofree char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
    printf("RESULT %s\n", text ? text : "");
    fflush(stdout);
}

static GBytes* read_file_or_exit(const char* path) {
    g_autoptr(GError) error = NULL;
    char* contents = NULL;
    gsize length = 0;
    if (!g_file_get_contents(path, &contents, &length, &error)) {
        fprintf(stderr, "startup_floor: %s\n", error->message);
        exit(2);
    }
    return g_bytes_new_take(contents, length);
}

// Reads every file below `folder` into `assets`, keyed by its path below the folder ("/a/b.css").
static void read_assets(const char* folder, const char* prefix) {
    g_autoptr(GDir) dir = g_dir_open(folder, 0, NULL);
    if (!dir) return;
    const char* name;
    while ((name = g_dir_read_name(dir))) {
        g_autofree char* path = g_build_filename(folder, name, NULL);
        g_autofree char* key = g_strconcat(prefix, "/", name, NULL);
        if (g_file_test(path, G_FILE_TEST_IS_DIR)) {
            read_assets(path, key);
        } else {
            g_hash_table_insert(assets, g_strdup(key), read_file_or_exit(path));
        }
    }
}

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        fprintf(stderr, "usage: %s <page.html> <page-script.js> [<asset folder>]\n", argv[0]);
        return 2;
    }
    if (argc == 4) {
        assets = g_hash_table_new_full(g_str_hash, g_str_equal, g_free, (GDestroyNotify)g_bytes_unref);
        read_assets(argv[3], "");
    }
    // Both files are in memory before any window exists, as the shell's page is compiled in.
    page_bytes = read_file_or_exit(argv[1]);
    g_autoptr(GBytes) script_bytes = read_file_or_exit(argv[2]);
    g_autofree char* script_source = g_strndup(g_bytes_get_data(script_bytes, NULL), g_bytes_get_size(script_bytes));

    if (!gtk_init_check(&argc, &argv)) {
        fprintf(stderr, "startup_floor: the window system is unavailable (no display)\n");
        return 1;
    }

    g_autoptr(WebKitWebContext) context = webkit_web_context_new_ephemeral();
    webkit_web_context_register_uri_scheme(context, FLOOR_SCHEME, on_page_request, NULL, NULL);
    // The page runs in a secure context in the shell too; without this it would lose secure-only APIs.
    webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context),
                                                          FLOOR_SCHEME);

    g_autoptr(WebKitUserContentManager) content = webkit_user_content_manager_new();
    WebKitUserScript* script = webkit_user_script_new(script_source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, NULL, NULL);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
    webkit_user_content_manager_register_script_message_handler(content, "testReport");
    g_signal_connect(content, "script-message-received::testReport", G_CALLBACK(on_test_report), NULL);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1440, 900);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

    GtkWidget* webview = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                                 "user-content-manager", content, NULL));
    gtk_container_add(GTK_CONTAINER(window), webview);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(webview), FLOOR_URL);
    gtk_widget_show_all(window);

    gtk_main();
    g_bytes_unref(page_bytes);
    return 0;
}
