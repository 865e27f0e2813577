/*
 * Creates, loads and closes the single document with its frame and view. OpenDocumentFile makes
 * document and frame, loads the frame with a context holding the document and view factory, then
 * fills the document, and only after success sets the main window, initialises the view and shows
 * the frame. A failure on the way drops both objects and returns null.
 */
#include "platform/doc.h"

#include "platform/app.h"
#include "platform/file.h"
#include "platform/misc.h"
#include "platform/resources.h"

bool CDocument::OnNewDocument() {
  DeleteContents();
  m_path.clear();
  m_docTitle = AfxLoadString(AFX_IDS_UNTITLED);
  SetModifiedFlag(false);
  return true;
}

bool CDocument::OnOpenDocument(const std::filesystem::path& path) {
  try {
    CFile file(path, CFile::modeRead);
    CArchive archive(&file, true);
    // The old contents go only once the file is open, so a failed open leaves them intact; an
    // error inside Serialize comes too late for that.
    DeleteContents();
    Serialize(archive);
  } catch (const CFileException& e) {
    e.ReportError();
    return false;
  }
  SetPathName(path);
  SetModifiedFlag(false);
  return true;
}

CSingleDocTemplate::CSingleDocTemplate(UINT resourceId, std::function<std::unique_ptr<CDocument>()> makeDocument,
                                       std::function<std::unique_ptr<CFrameWnd>()> makeFrame,
                                       std::function<std::unique_ptr<CView>()> makeView)
    : m_resourceId(resourceId),
      m_makeDocument(std::move(makeDocument)),
      m_makeFrame(std::move(makeFrame)),
      m_makeView(std::move(makeView)) {}

CSingleDocTemplate::~CSingleDocTemplate() { CloseFrame(); }

void CSingleDocTemplate::CloseFrame() {
  // The frame goes before the document because it was loaded with a bare pointer to it.
  if (m_frame) m_frame->DestroyWindow();
  m_frame.reset();
  m_document.reset();
}

std::string CSingleDocTemplate::GetDocString(int field) const {
  const std::string s = AfxLoadString(m_resourceId);
  std::size_t start = 0;
  for (int i = 0; i < field; ++i) {
    start = s.find('\n', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  // For "A\nB\nC" and field 1, start is 2 and the next newline is at 3, giving "B". The last field
  // has no newline after it, and substr then takes the rest.
  return s.substr(start, s.find('\n', start) - start);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const std::filesystem::path* path) {
  m_document = m_makeDocument();
  m_frame = m_makeFrame();
  CCreateContext context{m_document.get(), m_makeView};
  if (!m_frame->LoadFrame(m_resourceId, &context)) {
    m_frame.reset();
    m_document.reset();
    AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC, MB_OK | MB_ICONEXCLAMATION);
    return nullptr;
  }
  CWinApp* app = AfxGetApp();
  bool opened = false;
  if (!path) {
    opened = m_document->OnNewDocument();
  } else {
    const std::filesystem::path full = FullPath(*path);
    opened = m_document->OnOpenDocument(full);
    // Only a file that opened enters the recent list, under its full path.
    if (opened && app) app->AddToRecentFileList(full);
  }
  if (!opened) {
    CloseFrame();
    return nullptr;
  }
  if (app) app->m_pMainWnd = m_frame.get();
  if (CView* view = m_frame->GetActiveView()) view->OnInitialUpdate();
  m_frame->ShowWindow();
  return m_document.get();
}
